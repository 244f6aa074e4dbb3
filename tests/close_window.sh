#!/bin/sh
# The close button and SIGTERM end the real player within a second from every screen over
# the story, keeping the page being read. A first run reads on into the story and closes,
# which keeps a resume slot; each case then starts the player, answers はい to the question
# (or leaves it up), opens its screen by keys, closes the window the way a window manager
# does or sends SIGTERM the way a logout does, and expects code 0 within a second and a
# resume slot of a page of the story (which page lies under each screen is held by the
# headless tests: keys sent to a real window may land in a fade and read on). With CLOSE_FIGURES=1 it only prints the time from the
# close to the end for each case (waiting 5 s at most), for builds that do not end at once.
# Skips (77) when Xvfb is not installed.
# Usage: close_window.sh <build dir> <source dir>
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
figures=${CLOSE_FIGURES:-0}

. "$source/tests/support/x_session.sh"

cp -r "$build/game" "$work/game"
cd "$work/game" || exit 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Ends the player by $1 (close or term); leaves the milliseconds to its end in $ms and its
# exit code in $code (137 when a watchdog had to kill it after 5 s). The shell's wait
# returns the moment the player ends, where polling would add its own delays.
end_player() {
  (sleep 5; kill -9 "$player_pid" 2>/dev/null) &
  watchdog=$!
  # Timed from the moment the close is sent: the tool's own start is not the player's.
  if [ "$1" = close ]; then
    python3 "$close_tool" "$window"
    start=$(now_ms)
  else
    start=$(now_ms)
    kill -TERM "$player_pid"
  fi
  wait "$player_pid"
  code=$?
  ended=$(now_ms)
  kill "$watchdog" 2>/dev/null
  player_pid=""
  ms=$((ended - start))
}

# Whether the resume slot holds a page of the story past the title's script.
kept_story() {
  script=$(sed -n 2p resume_save.txt 2>/dev/null | tr -d '\r')
  [ -n "$script" ] && [ "$script" != "data/000_0001.txt" ]
}

# The first run: quick clicks read into the story, then the close keeps the page.
start_player
activate_window
sleep 2
xdotool mousemove --window "$window" 800 600
for i in $(seq 20); do
  xdotool mousedown 1 mouseup 1
  sleep 0.7
done
sleep 1
end_player close
[ "$code" -eq 0 ] || { echo "FAIL: the first run ended with code $code"; cat "$work/player.log"; exit 1; }
kept_story || { echo "FAIL: the first close kept no page of the story"; cat "$work/player.log"; exit 1; }

# Each screen: the keys that open it once the resumed page waits ("" for the question at
# the start, left unanswered).
keys_of() {
  case $1 in
    question) echo "" ;;
    page) echo "" ;;
    menu) echo "Escape" ;;
    save) echo "Escape Down Return" ;;
    load) echo "Escape Return" ;;
    backlog) echo "Right" ;;
    help) echo "F1" ;;
    settings) echo "F2" ;;
  esac
}

failed=0
for screen in question page menu save load backlog help settings; do
  for how in close term; do
    start_player
    activate_window
    sleep 4  # the title's first page and the question over it
    if [ "$screen" != question ]; then
      xdotool key Left
      sleep 0.5
      xdotool key Return
      sleep 5  # the restore's fades
      for key in $(keys_of "$screen"); do
        xdotool key "$key"
        sleep 1.5
      done
    fi
    sleep 1
    end_player "$how"
    if [ "$figures" = 1 ]; then
      echo "$screen $how ${ms}ms code $code"
      continue
    fi
    if [ "$code" -ne 0 ] || [ "$ms" -gt 1000 ]; then
      echo "FAIL: $how in $screen: code $code after ${ms}ms"
      cat "$work/player.log"
      failed=1
    elif ! kept_story; then
      echo "FAIL: $how in $screen kept no page of the story"
      failed=1
    else
      echo "PASS: $how in $screen ended with code 0 after ${ms}ms, keeping a page of the story"
    fi
  done
done
exit $failed
