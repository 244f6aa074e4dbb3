// The keys and gamepad buttons of the reader, the menu and its screens, and the backlog:
// one table that the help page (menus/help_page.cpp) draws in Japanese and that the
// player's manual page lists in English, a test holding the two to it. A new key is one
// more row: one line of the help page, one entry of the manual's KEYS section.
#pragma once

#include <cstdint>

// One line of the page: a heading (keys null) or what the keys do. The manual's words say
// the same: a heading's title, or an entry's keys and action.
struct HelpLine {
  int32_t column;      // 0 left, 1 right
  const char* action;
  const char* keys;
  const char* manAction;
  const char* manKeys;
};

// Each action fits the room left of its keys (kKeysDx less the indent: six characters).
constexpr HelpLine kHelpLines[] = {
    {0, "読む", nullptr, "Reading", nullptr},
    {0, "進む", "左クリック Enter Space Ctrl ←",
     "Read on.", "left click, Return, Space, Ctrl, Left"},
    {0, "", "ホイール手前 ［A］", "Read on.", "the wheel towards you, gamepad A"},
    {0, "文字を隠す", "右クリック ↑ ［B］",
     "Hide the text over the bare picture until any input.", "right click, Up, gamepad B"},
    {0, "一気に表示", "Shift（押している間）",
     "Show the text at once and pass click waits.", "Shift (held)"},
    {0, "メニュー", "画面の左端 Esc ［START］",
     "Open the system menu.", "the pointer at the left edge, Escape, gamepad Start"},
    {0, "バックログ", "ホイール奥 → ［X］",
     "Show the backlog.", "the wheel away from you, Right, gamepad X"},
    {0, "この一覧", "F1 ［BACK］", "Show the page of keys and buttons.", "F1, gamepad Back"},
    {0, "全画面", "F11 Alt+Enter", "Switch to fullscreen and back.", "F11, Alt+Enter"},
    {0, "オート", "A ［Y］", "Switch auto mode on or off.", "A, gamepad Y"},
    {0, "スキップ", "S", "Switch skip on or off.", "S"},
    {0, "", "Tab ［RT］（押している間）", "Skip while held.", "Tab, gamepad right trigger (held)"},
    {0, "設定", "F2 ［Y］（この一覧で）",
     "Open the settings page.", "F2, gamepad Y on the page of keys"},
    {0, "声の再生", "V ［LT］", "Play the page's last voice again.", "V, gamepad left trigger"},
    {0, "Qセーブ", "F5", "Save the page being read into the quick slot.", "F5"},
    {0, "Qロード", "F9", "Load the quick slot, after a question.", "F9"},
    {0, "文をコピー", "Ctrl+C", "Copy the page's text to the clipboard.", "Ctrl+C"},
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
