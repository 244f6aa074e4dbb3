#!/bin/sh
# Smoke test of the real player: starts it under Xvfb (a 2560x1440 screen with openbox as
# window manager) in a copy of the demo game, finds its window by the caption at twice the
# screen's size, switches fullscreen on and off with F11, advances the story with quick
# clicks (press and release sent together), saves into slot 1 through the system menu,
# presses the close button the way a window manager does and expects the program to end
# with code 0; then starts it again and quits through the system menu, expecting code 0
# too. Skips (77) when Xvfb is not installed.
# Usage: smoke_window.sh <build dir> <source dir>
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

. "$source/tests/support/x_session.sh"
[ -x "$close_tool" ] || [ -f "$close_tool" ] || { echo "FAIL: $close_tool is missing"; exit 1; }

# The player writes config.txt where it runs: run it in a copy, never in the build.
cp -r "$build/game" "$work/game"
cd "$work/game" || exit 1
# Waits up to seconds $1 for the player to end; fails unless it ended with code 0.
expect_end_with_0() {
  i=0
  while kill -0 "$player_pid" 2>/dev/null && [ $i -lt $(($1 * 10)) ]; do
    sleep 0.1
    i=$((i + 1))
  done
  if kill -0 "$player_pid" 2>/dev/null; then
    echo "FAIL: the player did not end within $1s $2"
    cat "$work/player.log"
    exit 1
  fi
  wait "$player_pid"
  code=$?
  player_pid=""
  if [ "$code" -ne 0 ]; then
    echo "FAIL: the player ended with code $code $2"
    cat "$work/player.log"
    exit 1
  fi
  echo "PASS: the player ended with code 0 $2"
}

# Waits until the window has the size $1 (xdotool's "WxH"); fails after 10 s.
expect_size() {
  j=0
  while [ $j -lt 100 ]; do
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$size" = "$1" ] && return 0
    sleep 0.1
    j=$((j + 1))
  done
  echo "FAIL: $2: the window is $size, not $1"
  cat "$work/player.log"
  exit 1
}

start_player
expect_size 1600x1200 "the first window on a 2560x1440 screen"
activate_window
xdotool key F11
expect_size 2560x1440 "after F11"
xdotool key F11
expect_size 1600x1200 "after F11 again"

# Quick clicks, each press sent together with its release, advance the story from the title
# page into the next script: the saved game below records where the story stands.
xdotool mousemove --window "$window" 800 600
for i in $(seq 20); do
  xdotool mousedown 1 mouseup 1
  sleep 0.7
done

# Save into slot 1 through the system menu. The window shows the screen twice as large:
# screen coordinates are doubled. The screens look at a button while it is held, so every
# press is held for a while, and a press made while the player draws a fade or an effect is
# not seen: each step is tried again until its files show that it happened.
# Usage: press X Y [BUTTON]
press() {
  xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) mousedown "${3:-1}"
  sleep 0.3
  xdotool mouseup "${3:-1}"
}
# Usage: try_until CONDITION COMMAND...
try_until() {
  condition=$1
  shift
  tries=0
  while [ $tries -lt 10 ]; do
    "$@"
    i=0
    while [ $i -lt 30 ]; do
      eval "$condition" && return 0
      sleep 0.1
      i=$((i + 1))
    done
    tries=$((tries + 1))
  done
  return 1
}
# Slot 1, then yes at a point of the yes button that lies in no slot: whichever of the two
# the screen is waiting for takes its press, the other press does nothing.
save_slot1() {
  press 400 130
  sleep 1.5
  press 215 330
}
# The pointer in the left strip opens the menu; its save entry opens the save screen,
# whose listing writes the missing slots as free, slot 3 last.
try_until '[ -f save_list_03.txt ]' press 50 150 || { echo "FAIL: the save screen did not open"; exit 1; }
sleep 2
try_until '[ -f save01.bmp ]' save_slot1 || { echo "FAIL: saving into slot 1 wrote no thumbnail"; exit 1; }
sleep 2
[ "$(wc -c <save01.bmp)" -eq $((54 + 800 * 600 * 3)) ] || { echo "FAIL: save01.bmp is not 800x600x24"; exit 1; }
[ "$(wc -l <save_01.txt)" -eq 12 ] && [ -s save_list_01.txt ] || { echo "FAIL: slot 1's text files"; exit 1; }
script=$(sed -n 2p save_01.txt | tr -d '\r')
[ "$script" != "data/000_0001.txt" ] ||
  { echo "FAIL: quick clicks left the story on its title page"; exit 1; }
echo "PASS: quick clicks advanced the story to $script"
# The right button leaves the save screen, and the menu closes writing config.txt.
try_until '[ -n "$(find config.txt -newer save01.bmp)" ]' press 400 300 3 ||
  { echo "FAIL: the save screen and the menu did not close"; exit 1; }
sleep 1

python3 "$close_tool" "$window" || { echo "FAIL: x11-close failed"; exit 1; }
expect_end_with_0 "$timeout_s" "after the close button"

# Quit through the system menu: the pointer in the left strip opens it, a press on the quit
# entry asks, a press on yes ends the program. The menu opens only when the story reaches
# a wait or a character, so the steps are tried again until it has (press doubles the
# screen coordinates, as above).
start_player
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  kill -0 "$player_pid" 2>/dev/null || break
  xdotool mousemove --window "$window" 60 600
  sleep 2.5
  press 40 470   # quit
  sleep 1.2
  press 290 332  # yes
  sleep 3
done
expect_end_with_0 1 "after quit and yes in the system menu"
