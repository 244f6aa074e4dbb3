// The reader's screenshots: F12 writes the screen as a PNG into screenshots/ beside the
// saves, named for the local date and time, and says so for a moment. The picture is the
// screen buffer alone: the mode mark and the notices lie over the window only, and the
// pages of the player's own (keys, settings) never offer the key. Owned by
// engine/screenshots.cpp; the reader's keys and the system menu offer the key.
#pragma once

extern const char* const kScreenshotFolder;

// The screen written now: "screenshot_YYYYMMDD_HHMMSS.png", "_2" before ".png" for a
// second one in the same second, and so on; a notice says whether it was written.
void SaveScreenshot();
// SaveScreenshot when the screenshot key was pressed since it was last taken.
void OfferScreenshotKey();
