#!/bin/sh
# Figures of the real player in a window under Xvfb on the demo game:
#   - time from exec to the first presented frame (median of several starts, after one
#     start that measures the ways of presenting, as the first start on a machine does),
#   - CPU (utime + stime of all threads over 20 s) and wake-ups a second (context
#     switches of all threads, and of the main thread alone) while it waits at the title
#     with nothing changing on the screen,
#   - CPU while the story is clicked through at text speed 1 (its first 10 s), and over
#     the whole demo clicked through: a player that hears more of the clicks reads further
#     in those 10 s, so the whole demo is the measure that compares two builds,
#   - the longest stretch over the whole demo in which the player neither presented nor
#     waited for input (a load holding the page still), and where it was,
#   - peak memory (VmHWM).
# The player writes the time of every present when HOROZUKIMI_PRESENT_LOG names a file.
# The demo ends waiting at its last page: it is clicked every half second for 150 s.
# Usage: bench/window_figures.sh <build dir> [screen WxH, default 1024x768] [starts, default 5]
set -u
build=$(cd "$1" && pwd)
screen=${2:-1024x768}
starts=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
close_tool="$here/../../shared/tools/x11-close"
hz=$(getconf CLK_TCK)

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done
work=$(mktemp -d)
. "$here/../tests/support/x_display.sh"
player_pid=""
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
  stop_x_display
  rm -rf "$work"
}
trap cleanup EXIT

start_x_display "$screen" || exit 1
cp -r "$build/game" "$work/game"
cd "$work/game" || exit 1

# Starts the player with its present log in $1; t0 (µs) is taken by the shell that then
# becomes the player.
start_player() {
  HOROZUKIMI_PRESENT_LOG="$1" SDL_AUDIODRIVER=dummy \
    sh -c 'date +%s%6N >"$0.t0"; exec "$1"' "$1" "$build/horozukimi" >/dev/null 2>&1 &
  player_pid=$!
  wait_for_window 30
}

stop_player() {
  [ -n "$window" ] && python3 "$close_tool" "$window" >/dev/null 2>&1
  i=0
  while kill -0 "$player_pid" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
  kill "$player_pid" 2>/dev/null
  wait "$player_pid" 2>/dev/null
  player_pid=""
}

# The first present that showed something: ms after exec, and ms of the player's CPU.
first_frame_ms() {
  awk -v t0="$(cat "$1.t0")" '$2 == 1 { printf "%.0f %.0f\n", ($1 - t0) / 1000, $4 / 1000; exit }' "$1"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$player_pid/stat"; }
switches() {
  cat "$@" 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# ---- Time to the first frame --------------------------------------------------------
start_player "$work/log0"
sleep 2
stop_player
echo "first start (measures how to present): wall/CPU ms to the first frame: $(first_frame_ms "$work/log0" | tr ' ' /)"
sed -n 's/^present /  presenting: /p' display.txt
: >"$work/firsts"
n=1
while [ $n -le "$starts" ]; do
  start_player "$work/log$n"
  sleep 2
  stop_player
  first_frame_ms "$work/log$n" >>"$work/firsts"
  n=$((n + 1))
done
sort -n "$work/firsts" | awk -v n="$starts" '
  { wall[NR] = $1; all = all " " $1 "/" $2 }
  END { printf "time to the first frame, median of %d: %d ms (each, wall/CPU ms:%s)\n", n, wall[int((NR + 1) / 2)], all }'


# ---- Waiting at the title, then the demo clicked through -----------------------------
start_player "$work/log"
sleep 8
c0=$(cpu_ticks); s0=$(switches /proc/$player_pid/task/*/status); m0=$(switches /proc/$player_pid/status)
sleep 20
c1=$(cpu_ticks); s1=$(switches /proc/$player_pid/task/*/status); m1=$(switches /proc/$player_pid/status)
echo "waiting at the title: $(awk -v c=$((c1 - c0)) -v hz="$hz" 'BEGIN { printf "%.1f", 100 * c / hz / 20 }') % of a core," \
  "$(( (s1 - s0) / 20 )) wake-ups/s ($(( (m1 - m0) / 20 ))/s on the main thread)"

c0=$(cpu_ticks)
c2=$c0
peak=0
seconds=0
while kill -0 "$player_pid" 2>/dev/null && [ $seconds -lt 300 ]; do
  xdotool mousemove --window "$window" 400 300 click 1 2>/dev/null
  sleep 0.5
  seconds=$((seconds + 1))
  if [ $seconds -eq 20 ]; then
    c1=$(cpu_ticks)
    echo "clicking through, text at speed 1 (first 10 s): $(awk -v c=$((c1 - c0)) -v hz="$hz" 'BEGIN { printf "%.1f", 100 * c / hz / 10 }') % of a core"
  fi
  hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$player_pid/status" 2>/dev/null)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  c=$(cpu_ticks 2>/dev/null)
  [ -n "$c" ] && c2=$c
done
echo "the whole demo clicked through ($((seconds / 2)) s): $(awk -v c=$((c2 - c0)) -v hz="$hz" 'BEGIN { printf "%.2f", c / hz }') s of CPU"
stop_player
echo "peak memory: $((peak / 1024)) MB"
awk -v t0="$(cat "$work/log.t0")" '
  $5 > busy { busy = $5; at = $1 }
  NR > 1 && $1 - last > whole { whole = $1 - last }
  { last = $1; n++ }
  END {
    printf "longest stretch without a present or a wait for input: %.1f ms, before the present at %.1f s after exec\n", busy / 1000, (at - t0) / 1e6
    printf "  (%d presents; longest gap between presents, waits for input included: %.0f ms)\n", n, whole / 1000
  }' "$work/log"
