// Every file the player writes into the writable folder, with what it holds: the one list
// that --help prints and that the manual page and the README are checked against (a test
// of the app's). The files' owners write them through the kit's one writer.
#pragma once

struct WrittenFile {
  const char* name;
  const char* holds;
};

constexpr WrittenFile kWrittenFiles[] = {
    {"config.txt", "the text speed and the click-wait setting"},
    {"save_0N.txt", "a saved game's script, page and scene (N: the slot, 1 to 3)"},
    {"save_list_0N.txt", "a saved game's page list"},
    {"save0N.bmp", "a saved game's thumbnail"},
    {"display.txt", "the window's size, fullscreen and way of presenting"},
    {"font.txt", "the font file found at the first start"},
    {"player.txt", "the reader's settings of the settings page"},
    {"read_marks.txt", "the pages read, for skip"},
    {"quick_save.txt", "the quick slot of F5 and F9, as save_0N.txt"},
    {"quick_save_list.txt", "its page list"},
    {"resume_save.txt", "the page read at the last quit, as save_0N.txt"},
    {"resume_save_list.txt", "its page list"},
    {"screenshots/", "F12's pictures of the screen, screenshot_YYYYMMDD_HHMMSS.png"},
};
