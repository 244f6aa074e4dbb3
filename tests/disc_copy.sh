#!/bin/sh
# A game copied from its disc: the demo game with every name in upper case, folders
# included (DATA/000_0001.TXT, DATA/SYSTEM/...), in a read-only folder, plays from end to
# end on the headless runner with the same trace as the demo game itself, and keeps its
# files in the reader's data folder ($XDG_DATA_HOME/horozukimi). The folder is made
# read-only by a read-only mount in a namespace of its own when run as root (whom no file
# mode stops), else by its modes.
# Usage: disc_copy.sh <build dir> <source dir>
set -eu
build=$(cd "$1" && pwd)
. "$(cd "$2" && pwd)/tests/support/scratch.sh"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

mkdir -p "$work/demo" "$work/disc" "$work/demo-saves" "$work/xdg"
cp -R "$build/game/data" "$work/demo/data"
cp -R "$build/game/data" "$work/disc/data"
# Children before their folders, so that each path is still there when renamed.
find "$work/disc" -depth -mindepth 1 | while IFS= read -r path; do
  name=$(basename "$path")
  upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
  [ "$name" = "$upper" ] || mv "$path" "$(dirname "$path")/$upper"
done
[ -f "$work/disc/DATA/000_0001.TXT" ] && [ -d "$work/disc/DATA/SYSTEM" ] ||
  fail "the disc copy is not in upper case"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/home"
play() {  # play GAME TRACE [more options]
  game=$1 trace=$2
  shift 2
  status=0
  "$build/horozukimi-headless" --game "$game" --autoplay 500 --until 190000 \
    --clock 2026-01-01T09:00 --trace "$trace" "$@" 2>>"$work/stderr.txt" || status=$?
  [ "$status" -eq 3 ] || fail "$game: exit code $status, not 3 (stopped at the ending)"
}
play "$work/demo" "$work/demo-trace.txt" --save-dir "$work/demo-saves"

chmod -R a-w "$work/disc"
if [ "$(id -u)" -eq 0 ]; then
  unshare -m true 2>/dev/null || { echo "no mount namespace for a read-only folder"; exit 77; }
  status=0
  unshare -m sh -c '
    mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 9
    touch "$1/DATA/probe" 2>/dev/null && exit 8
    XDG_DATA_HOME="$2" "$3" --game "$1" --autoplay 500 --until 190000 \
      --clock 2026-01-01T09:00 --trace "$4" 2>>"$5"' \
    sh "$work/disc" "$work/xdg" "$build/horozukimi-headless" "$work/disc-trace.txt" \
    "$work/stderr.txt" || status=$?
  [ "$status" -eq 3 ] || fail "disc copy: exit code $status, not 3 (stopped at the ending)"
else
  XDG_DATA_HOME="$work/xdg" play "$work/disc" "$work/disc-trace.txt"
fi

cmp -s "$work/demo-trace.txt" "$work/disc-trace.txt" || {
  diff "$work/demo-trace.txt" "$work/disc-trace.txt" | head -20
  fail "the disc copy's trace differs from the demo's"
}
grep -q "file-open ./data/000_0001.txt ok" "$work/disc-trace.txt" ||
  fail "the trace does not name the start script as the story asks for it"
[ -d "$work/xdg/horozukimi" ] || fail "the reader's data folder was not made"
[ -z "$(find "$work/disc" -newer "$work/demo-trace.txt" -print -quit)" ] ||
  fail "something was written into the disc copy"
echo "the disc copy plays as the demo: $(wc -l <"$work/disc-trace.txt") trace lines"
