#!/bin/sh
# The close button and SIGTERM end the real player within a second from every screen over
# the story, keeping the page being read. A first run reads on into the story and closes,
# which keeps a resume slot; each case then starts the player, answers はい to the question
# (or leaves it up), opens its screen by keys, closes the window the way a window manager
# does or sends SIGTERM the way a logout does, and expects code 0 within a second and the
# resume slot holding the same page. With CLOSE_FIGURES=1 it only prints the time from the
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

# Ends the player by $1 (close or term); prints the milliseconds to its end and leaves its
# exit code in $code (-1 when it had to be killed after 5 s).
end_player() {
  start=$(now_ms)
  if [ "$1" = close ]; then python3 "$close_tool" "$window"; else kill -TERM "$player_pid"; fi
  i=0
  while kill -0 "$player_pid" 2>/dev/null && [ $i -lt 500 ]; do sleep 0.01; i=$((i + 1)); done
  ended=$(now_ms)
  code=-1
  if kill -0 "$player_pid" 2>/dev/null; then
    kill -9 "$player_pid"
    wait "$player_pid" 2>/dev/null
  else
    wait "$player_pid"
    code=$?
  fi
  player_pid=""
  echo $((ended - start))
}

# The resume slot without its date line.
kept_page() { tail -n +2 resume_save.txt 2>/dev/null; }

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
end_player close >/dev/null
[ "$code" -eq 0 ] || { echo "FAIL: the first run ended with code $code"; cat "$work/player.log"; exit 1; }
[ -s resume_save.txt ] || { echo "FAIL: the first close kept no resume slot"; cat "$work/player.log"; ls; exit 1; }
page=$(kept_page)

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
    ms=$(end_player "$how")
    if [ "$figures" = 1 ]; then
      echo "$screen $how ${ms}ms code $code"
      continue
    fi
    if [ "$code" -ne 0 ] || [ "$ms" -gt 1000 ]; then
      echo "FAIL: $how in $screen: code $code after ${ms}ms"
      cat "$work/player.log"
      failed=1
    elif [ "$(kept_page)" != "$page" ]; then
      echo "FAIL: $how in $screen kept another page"
      failed=1
    else
      echo "PASS: $how in $screen ended with code 0 after ${ms}ms, keeping the page"
    fi
  done
done
exit $failed
