// The lines of the help page (help_keys.h), defined once in the menus' own translation
// unit: their text is CP932, as everything the page draws, whatever the source charset of
// a file that asks for them.
#include "menus/help_keys.h"

#include <iterator>

namespace {

// The lines of the page after the reader's: the menu and its screens, and the backlog.
const HelpLine kScreenHelpLines[] = {
    {1, "メニューと画面", nullptr, "The menu and its screens", nullptr},
    {1, "選ぶ", "↑↓←→ ［十字キー］［左スティック］",
     "Move the frame over the buttons.", "the arrow keys, gamepad D-pad, left stick"},
    {1, "決める", "Enter Space ［A］", "Press the framed button.", "Return, Space, gamepad A"},
    {1, "戻る", "Esc 右クリック ［B］",
     "Go back; answer いいえ to a question.", "Escape, right click, gamepad B"},
    {1, "閉じる", "Esc ［START］", "Close the menu.", "Escape, gamepad Start"},
    {1, "バックログ", nullptr, "The backlog", nullptr},
    {1, "前のページ", "→ ホイール奥 ［RB］",
     "An older page.", "Right, the wheel away from you, gamepad right shoulder"},
    {1, "次のページ", "← ホイール手前 ［LB］",
     "A newer page.", "Left, the wheel towards you, gamepad left shoulder"},
    {1, "選ぶ", "［十字キー］［左スティック］",
     "Move the frame over the buttons.", "gamepad D-pad, left stick"},
    {1, "閉じる", "↑ ↓ Esc 右クリック ［B］",
     "Close the backlog.", "Up, Down, Escape, right click, gamepad B"},
    {1, "ここへ戻る", "Backspace ［Y］",
     "Go back to the page shown.", "Backspace, gamepad Y"},
    {1, "声の再生", "V ［LT］",
     "Play the voices of the page shown again.", "V, gamepad left trigger"},
};

}  // namespace

std::vector<HelpLine> HelpPageLines() {
  std::vector<HelpLine> lines{{0, "読む", nullptr, "Reading", nullptr}};
  for (int32_t i = 0; i < kReaderKeyCount; ++i) lines.push_back(kReaderKeys[i].help);
  lines.insert(lines.end(), std::begin(kScreenHelpLines), std::end(kScreenHelpLines));
  return lines;
}
