// The rows of the reader's actions (reader_actions.h), defined once: their help lines are
// CP932 text, as everything the engine draws, so they live in the engine's own
// translation unit and every user, whatever its source charset, reads these bytes.
#include "engine/reader_actions.h"

// A row that leaves its scan code and pad buttons 0 is read as held: its input is named only in
// the help texts, so it never adds to the lookups below. The read kind and the mode flag are set
// separately. F5, F9 and F12 are kModePress, so they are read even while skip passes a wait, yet
// their mode flag is false and the table does not count them as mode input. The settings row gives
// no pad button although its help names Y, because the pad's Y already belongs to the auto row.
const ReaderKey kReaderKeys[] = {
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
// The header declares the table without a length, so its size is known only here; other files must
// loop up to this count. It follows the rows by itself when one is added.
const int32_t kReaderKeyCount = sizeof kReaderKeys / sizeof kReaderKeys[0];

// Tab matches the skip-while-held row and returns true at once. F5 has a row, but without the mode
// flag, so the answer for it comes from the desktop modifier test.
bool IsModeOrDesktopKey(int code) {
  for (const ReaderKey& key : kReaderKeys) {
    // The flag must be tested along with the code: the rows with code 0 all have it false, so a
    // code of 0 cannot match one of them.
    if (key.modeKey && key.scanCode == code) return true;
  }
  return scan::IsDesktopModifier(code);
}

// Collects the buttons in one mask, so a caller can test them together. With the present rows it
// is pad::kY | pad::kRightTrigger; the skip and settings rows add 0.
int ModePadButtons() {
  int buttons = 0;
  for (const ReaderKey& key : kReaderKeys) {
    if (key.modeKey) buttons |= key.padButtons;
  }
  return buttons;
}
