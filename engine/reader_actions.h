// The reader's actions while the story is read: one row each, with the key and the gamepad
// buttons that ask for it, when the waits read them, whether they are the reading modes'
// own, and the help page's line for it. The waits and the text act on the rows
// (reading/reader_keys.cpp), the help page draws their lines under its first heading
// (menus/help_page.cpp) and a test holds the manual page's KEYS section to them. A new
// key of the reader is one more row here and its procedure in a file named for it.
#pragma once

#include <cstdint>

#include "platform/kit.h"

// One line of the help page: a heading (keys null) or what the keys do. The manual's words
// say the same: a heading's title, or an entry's keys and action. Each action fits the
// room left of its keys (six characters).
struct HelpLine {
  int32_t column;      // 0 left, 1 right
  const char* action;
  const char* keys;
  const char* manAction;
  const char* manKeys;
};

enum class ReaderAction : int32_t {
  kReadOn, kReadOnByWheel, kHideText, kShowAtOnce, kMenu, kBacklog, kHelp, kFullscreen,
  kAuto, kSkip, kSkipWhileHeld, kSettings, kVoiceAgain, kQuickSave, kQuickLoad, kCopy,
  kScreenshot, kReadAloud,
};

// When the reader's keys are read.
enum class ReaderKeyRead : int32_t {
  kHeld,       // held, in the waits' own passes (reading/waits.cpp) or by the window (kit)
  kPress,      // a press, in the waits and while text is drawn
  kModePress,  // the same, and also while skip passes a wait (the skip key held, not pressed)
  kCopy,       // Ctrl+C, read last, as its Ctrl keys also read on (reading/page_copy.cpp)
};

struct ReaderKey {
  ReaderAction action;
  ReaderKeyRead read;
  int scanCode;     // the key whose press asks for the action; 0 when read otherwise
  int padButtons;   // the gamepad's buttons that do the same
  bool modeKey;     // the reading modes' own input, which does not end a switched skip
  HelpLine help;
};

// The rows, in engine/reader_actions.cpp. A press of the keys read as presses is kept
// while nothing looks (a fade, a screen effect, a pause) and acts as soon as the waits or
// the text look again.
extern const ReaderKey kReaderKeys[];
extern const int32_t kReaderKeyCount;

// The keys of the reading modes, and the desktop's modifiers, are not the input that ends
// a switched skip.
bool IsModeOrDesktopKey(int code);

// The gamepad's buttons of the reading modes.
int ModePadButtons();
