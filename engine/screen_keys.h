// Keyboard and gamepad control of the screens: what the keys and gamepad buttons ask of a
// screen, their new presses, the focus that the arrow keys, the D-pad and the left stick
// move over a screen's buttons, and its frame. The system menu, the save and load screens,
// the dialog and the backlog use them; the waits use the presses.
//
// A mouse user never sees a focus: a screen shows it only once it was opened by a key or a
// gamepad button, or an arrow key or the D-pad was pressed in it, and moving the mouse hides
// it again. The frame is drawn over the screen on the back buffer, never into a surface.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/screen_area.h"

// What the keys and gamepad buttons ask, as bits.
constexpr uint32_t kArrowUp = 1 << 0;  // the arrow keys
constexpr uint32_t kArrowDown = 1 << 1;
constexpr uint32_t kArrowLeft = 1 << 2;
constexpr uint32_t kArrowRight = 1 << 3;
constexpr uint32_t kPadUp = 1 << 4;  // the D-pad or the left stick
constexpr uint32_t kPadDown = 1 << 5;
constexpr uint32_t kPadLeft = 1 << 6;
constexpr uint32_t kPadRight = 1 << 7;
constexpr uint32_t kKeyPress = 1 << 8;  // Return, Numpad Enter, Space, A: the focused button
constexpr uint32_t kKeyBack = 1 << 9;   // Escape, B: back
constexpr uint32_t kKeyMenu = 1 << 10;  // Escape, Start: the system menu opens or closes
constexpr uint32_t kKeyHelp = 1 << 11;  // F1, Back: the help page
constexpr uint32_t kKeyOlder = 1 << 12;  // the right shoulder: a page back in the backlog
constexpr uint32_t kKeyNewer = 1 << 13;  // the left shoulder: a page forward
constexpr uint32_t kKeyGoBack = 1 << 14;  // Backspace, Y: back to the backlog's page
constexpr uint32_t kKeyVoice = 1 << 15;   // V, the left trigger: the page's voices again

constexpr uint32_t kMoveUp = kArrowUp | kPadUp;
constexpr uint32_t kMoveDown = kArrowDown | kPadDown;
constexpr uint32_t kMoveLeft = kArrowLeft | kPadLeft;
constexpr uint32_t kMoveRight = kArrowRight | kPadRight;
constexpr uint32_t kPadMoves = kPadUp | kPadDown | kPadLeft | kPadRight;
constexpr uint32_t kMoves = kMoveUp | kMoveDown | kMoveLeft | kMoveRight;

// The keys and gamepad buttons held now, while the window is active.
uint32_t HeldKeys();

// What a screen saw held at its last look, to tell new presses from keys held on.
struct KeyWatch {
  uint32_t held = 0;
  int32_t opening = -1;   // the screen opening of that look (ForgetHeldKeys)
  int32_t repeatAt = 0;   // when a held move counts again
};

// Starts a watch: the presses not yet taken are no presses for it.
void StartKeyWatch(KeyWatch* watch);
// The keys pressed since the last look, each once, also when let go before the look. A
// move held on counts again after 400 ms, then every 100 ms. A screen opened since the
// last look starts the watch afresh: a key that went down for that screen is no press for
// the one below.
uint32_t NewKeyPresses(KeyWatch* watch);
// A screen that waits for any input (the bare picture, the help page) has opened.
void ForgetHeldKeys();
// First values: every watch starts afresh, no screen is to open by keys.
void ResetScreenKeys();

// The screen opened next is asked for by a key or a gamepad button (or, with false, not
// any more): it shows its focus at once. Read, and forgotten, by the screen as it opens.
void OpenNextScreenByKeys(bool byKeys = true);

// What reading aloud says of a screen's button when the frame comes onto it: its text
// (CP932) by its place.
using FocusLabel = std::function<const char*(int32_t row, int32_t column)>;

// A screen's focus: its buttons in rows, read top to bottom, each row left to right.
struct ScreenFocus {
  bool shown = false;        // the reader uses keys: the frame is to be drawn
  int32_t row = 0, column = 0;
  int32_t mouseX = 0, mouseY = 0;  // the pointer when the screen last looked
  KeyWatch keys;
  bool drawn = false;        // the screen shows the frame where the focus says
  int32_t drawnRow = -1, drawnColumn = -1;
  FocusLabel label;          // the buttons' texts for reading aloud; empty: none
  int32_t spokenRow = -1, spokenColumn = -1;  // the button read aloud last
};

// Starts a screen's focus on its first button (row, column), shown at once when the
// screen was opened by a key or a gamepad button; label gives its buttons' texts for
// reading aloud. Called as the screen begins to open, before its fade: the presses not yet
// taken are forgotten (they were made for the screen below), and those made from now on
// are the screen's own.
void StartFocus(ScreenFocus* focus, int32_t row = 0, int32_t column = 0,
                FocusLabel label = nullptr);
// The screen has faded in: a key or button pressed and let go while it opened reads as
// held at its first look, as one pressed just then would.
void ScreenOpened();
// One look at the keys: returns the new presses. Moving the mouse hides the focus; a move
// or a press of the focused button while it is hidden only shows it (taken out of the
// result); moves go over rows of the given lengths (up and down wrap around, left and
// right stop at the ends of a row). Only the moves in `moves` move it. With reading aloud
// on, the button the frame came onto since the last look (where the screen left the
// focus) is read aloud first.
uint32_t ReadFocusKeys(ScreenFocus* focus, const int32_t* rowLengths, int32_t rows,
                       uint32_t moves = kMoves);
// Whether the frame on the screen differs from the focus: the screen is to be drawn again.
bool FocusChanged(const ScreenFocus& focus);
// The screen now shows the frame as the focus says (after drawing it, or nothing).
void NoteFocusDrawn(ScreenFocus* focus);
// The screen was drawn anew under the frame: nothing of it is left.
void NoteFocusErased(ScreenFocus* focus);

// The gold of the focus frame and of the pages of keys and settings.
uint32_t FocusGold();
// The focus frame: two pixels in colour (FocusGold unless the screen has an accent of its
// own) around the inclusive area, on the back buffer with full opacity. Leaves the back
// buffer as draw target and blend (1, 255).
void DrawFocusFrame(const ScreenArea& area, uint32_t colour = FocusGold());
