#!/bin/sh
# Peak memory with five minutes of music playing: the demo game whose first script starts
# its music at once (a 440 Hz tone of 5 minutes, 44.1 kHz stereo, made by sox) and waits
# at its first click, with that music as IMA-ADPCM, as MS-ADPCM and as 16-bit PCM, and
# with the demo's own short music for comparison. Measured with /usr/bin/time -v
# ("Maximum resident set size"):
#   - the headless runner, 60 virtual seconds (it opens the music's decoder; a loop is not
#     played on the virtual clock),
#   - the real player in a window under Xvfb with SDL's dummy sound output, which mixes
#     the music in real time, for 20 seconds, then closed through its close button.
# Usage: bench/music_memory.sh <build dir>
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
close_tool="$here/../../shared/tools/x11-close"
for tool in Xvfb xdotool sox iconv /usr/bin/time; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done
work=$(mktemp -d)
. "$here/../tests/support/x_display.sh"
cleanup() {
  stop_x_display
  rm -rf "$work"
}
trap cleanup EXIT

start_x_display 1024x768 || exit 1
export SDL_AUDIODRIVER=dummy

sox -n -r 44100 -c 2 -b 16 "$work/pcm.wav" synth 300 sine 440 vol 0.5
sox "$work/pcm.wav" -e ima-adpcm "$work/ima-adpcm.wav"
sox "$work/pcm.wav" -e ms-adpcm "$work/ms-adpcm.wav"

peak_kb() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }

# measure NAME MUSIC: a game whose music is MUSIC (empty: the demo's own).
measure() {
  game="$work/game-$1"
  rm -rf "$game"
  mkdir -p "$game"
  cp -r "$build/game/data" "$game/data"
  [ -n "$2" ] && cp "$2" "$game/data/BGM_0001.wav"
  printf '[BGM_0001.wav]月が出た。▲■\n' | iconv -f utf-8 -t cp932 | sed 's/$/\r/' \
    >"$game/data/000_0001.txt"
  SDL_VIDEODRIVER=dummy /usr/bin/time -v -o "$work/headless.time" \
    "$build/horozukimi-headless" --game "$game" --save-dir "$game/saves" --until 60000 \
    >/dev/null 2>&1
  (cd "$game" && exec /usr/bin/time -v -o "$work/player.time" "$build/horozukimi" \
    --save-dir "$game/saves" >/dev/null 2>&1) &
  runner=$!
  wait_for_window 30
  sleep 20
  [ -n "$window" ] && "$close_tool" "$window" >/dev/null 2>&1
  wait "$runner"
  printf '%-28s headless %7s KB   player %7s KB\n' "$1" "$(peak_kb "$work/headless.time")" \
    "$(peak_kb "$work/player.time")"
}

echo "peak resident memory, music playing:"
measure "demo music (27 s)" ""
measure "5 min PCM ($(($(stat -c %s "$work/pcm.wav") / 1048576)) MB)" "$work/pcm.wav"
measure "5 min IMA-ADPCM ($(($(stat -c %s "$work/ima-adpcm.wav") / 1048576)) MB)" "$work/ima-adpcm.wav"
measure "5 min MS-ADPCM ($(($(stat -c %s "$work/ms-adpcm.wav") / 1048576)) MB)" "$work/ms-adpcm.wav"
