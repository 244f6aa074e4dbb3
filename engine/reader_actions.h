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

// A press of the keys read as presses is kept while nothing looks (a fade, a screen effect,
// a pause) and acts as soon as the waits or the text look again.
constexpr ReaderKey kReaderKeys[] = {
    {ReaderAction::kReadOn, ReaderKeyRead::kHeld, 0, 0, false,
     {0, "進む", "左クリック Enter Space Ctrl ←",
      "Read on.", "left click, Return, Space, Ctrl, Left"}},
    {ReaderAction::kReadOnByWheel, ReaderKeyRead::kHeld, 0, 0, false,
     {0, "", "ホイール手前 ［A］", "Read on.", "the wheel towards you, gamepad A"}},
    {ReaderAction::kHideText, ReaderKeyRead::kHeld, 0, 0, false,
     {0, "文字を隠す", "右クリック ↑ ［B］",
      "Hide the text over the bare picture until any input.", "right click, Up, gamepad B"}},
    {ReaderAction::kShowAtOnce, ReaderKeyRead::kHeld, 0, 0, false,
     {0, "一気に表示", "Shift（押している間）",
      "Show the text at once and pass click waits.", "Shift (held)"}},
    {ReaderAction::kMenu, ReaderKeyRead::kPress, scan::kEscape, pad::kStart, false,
     {0, "メニュー", "画面の左端 Esc ［START］",
      "Open the system menu.", "the pointer at the left edge, Escape, gamepad Start"}},
    {ReaderAction::kBacklog, ReaderKeyRead::kHeld, 0, 0, false,
     {0, "バックログ", "ホイール奥 → ［X］",
      "Show the backlog.", "the wheel away from you, Right, gamepad X"}},
    {ReaderAction::kHelp, ReaderKeyRead::kPress, scan::kF1, pad::kBack, false,
     {0, "この一覧", "F1 ［BACK］", "Show the page of keys and buttons.", "F1, gamepad Back"}},
    {ReaderAction::kFullscreen, ReaderKeyRead::kHeld, 0, 0, false,
     {0, "全画面", "F11 Alt+Enter", "Switch to fullscreen and back.", "F11, Alt+Enter"}},
    {ReaderAction::kAuto, ReaderKeyRead::kModePress, scan::kA, pad::kY, true,
     {0, "オート", "A ［Y］", "Switch auto mode on or off.", "A, gamepad Y"}},
    {ReaderAction::kSkip, ReaderKeyRead::kModePress, scan::kS, 0, true,
     {0, "スキップ", "S", "Switch skip on or off.", "S"}},
    {ReaderAction::kSkipWhileHeld, ReaderKeyRead::kModePress, scan::kTab, pad::kRightTrigger,
     true,
     {0, "", "Tab ［RT］（押している間）", "Skip while held.", "Tab, gamepad right trigger (held)"}},
    {ReaderAction::kSettings, ReaderKeyRead::kModePress, scan::kF2, 0, true,
     {0, "設定", "F2 ［Y］（この一覧で）",
      "Open the settings page.", "F2, gamepad Y on the page of keys"}},
    {ReaderAction::kVoiceAgain, ReaderKeyRead::kPress, scan::kV, pad::kLeftTrigger, false,
     {0, "声の再生", "V ［LT］", "Play the page's last voice again.", "V, gamepad left trigger"}},
    {ReaderAction::kQuickSave, ReaderKeyRead::kModePress, scan::kF5, 0, false,
     {0, "Qセーブ", "F5", "Save the page being read into the quick slot.", "F5"}},
    {ReaderAction::kQuickLoad, ReaderKeyRead::kModePress, scan::kF9, 0, false,
     {0, "Qロード", "F9", "Load the quick slot, after a question.", "F9"}},
    {ReaderAction::kCopy, ReaderKeyRead::kCopy, scan::kC, 0, false,
     {0, "文をコピー", "Ctrl+C", "Copy the page's text to the clipboard.", "Ctrl+C"}},
    {ReaderAction::kScreenshot, ReaderKeyRead::kModePress, scan::kF12, 0, false,
     {0, "画面を保存", "F12", "Save the screen as a PNG in screenshots/.", "F12"}},
    {ReaderAction::kReadAloud, ReaderKeyRead::kPress, scan::kK, pad::kRightStick, false,
     {0, "読み上げ", "K ［R3］",
      "Switch reading aloud on or off.", "K, gamepad right stick press"}},
};

// The keys of the reading modes, and the desktop's modifiers, are not the input that ends
// a switched skip.
constexpr bool IsModeOrDesktopKey(int code) {
  for (const ReaderKey& key : kReaderKeys) {
    if (key.modeKey && key.scanCode == code) return true;
  }
  return scan::IsDesktopModifier(code);
}

// The gamepad's buttons of the reading modes.
constexpr int ModePadButtons() {
  int buttons = 0;
  for (const ReaderKey& key : kReaderKeys) {
    if (key.modeKey) buttons |= key.padButtons;
  }
  return buttons;
}
