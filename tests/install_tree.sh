#!/bin/sh
# The install: cmake --install with DESTDIR into a scratch folder puts every file under the
# prefix and nowhere else. Run from an unrelated working folder, with HOME and
# XDG_DATA_HOME in scratch, the installed runner plays the installed demo game and saves
# into slot 1 through the system menu: config.txt and the slot's files go to
# $XDG_DATA_HOME/horozukimi (made with mode 0700), with no temporary file or commit record
# left there, and the install tree is unchanged. The install moved to another folder still
# runs, then writing under HOME. The desktop entry and the metainfo pass their validators;
# the programs answer --version and refuse unknown options and game folders without data/
# with exit code 2.
# Usage: install_tree.sh <build dir> <source dir>
set -eu
build=$(cd "$1" && pwd)
. "$(cd "$2" && pwd)/tests/support/scratch.sh"

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/hz >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }
[ "$(cd "$work/stage" && find . -mindepth 1 -maxdepth 2)" = "$(printf './opt\n./opt/hz')" ] ||
  fail "files outside the prefix: $(cd "$work/stage" && find . -maxdepth 2)"
prefix="$work/stage/opt/hz"
for file in bin/horozukimi bin/horozukimi-headless bin/horozukimi-tool \
    share/horozukimi/game/data/000_0001.txt share/horozukimi/game/data/system/frame_nomal.png \
    share/man/man6/horozukimi.6.gz share/man/man1/horozukimi-headless.1.gz \
    share/man/man1/horozukimi-tool.1.gz share/doc/horozukimi/copyright \
    share/doc/horozukimi/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ "$(ls "$prefix/share/horozukimi/game")" = data ] || fail "the installed game holds more than data/"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 48 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/horozukimi.png"
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] ||
    fail "$icon is not ${size}x$size"
done

# Everything about the tree that a write into it would change.
snapshot() {
  (cd "$1" && find . -printf '%p %y %m %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort)
}
snapshot "$prefix" >"$work/before"

# Open the system menu at the left edge once the story shows, choose save, slot 1, yes,
# and leave with the right button.
cat >"$work/save.txt" <<'EOF'
3000 move 10 300
6000 move 50 150
6000 down left
6300 up left
8000 move 400 130
8000 down left
8300 up left
9500 move 215 330
9500 down left
9800 up left
11000 down right
11300 up right
EOF
mkdir "$work/elsewhere"
cd "$work/elsewhere"
code=0
HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$prefix/bin/horozukimi-headless" \
  --input "$work/save.txt" --until 15000 --clock 2026-01-02T03:04 >"$work/run.log" 2>&1 || code=$?
[ "$code" -eq 3 ] || { cat "$work/run.log"; fail "the installed runner ended with $code, not 3"; }
saves="$work/xdg/horozukimi"
for file in config.txt save_01.txt save_list_01.txt save01.bmp; do
  [ -s "$saves/$file" ] || fail "$file was not written to $saves"
done
left=$(ls -A "$saves" | grep -e '\.tmp$' -e '\.commit$' || true)
[ -z "$left" ] || fail "temporary files or commit records left in $saves: $left"
sed -n 2p "$saves/save_01.txt" | grep -q "^data/000_000[0-9].txt" || fail "save_01.txt names no script"
[ "$(stat -c %a "$saves")" = 700 ] || fail "$saves has mode $(stat -c %a "$saves"), not 700"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files written into the working folder"
[ ! -e "$work/home" ] || fail "files written under HOME while XDG_DATA_HOME was set"
snapshot "$prefix" >"$work/after"
diff "$work/before" "$work/after" >/dev/null || fail "the install tree changed: $(diff "$work/before" "$work/after")"
echo "PASS: the installed runner saved into $saves and left the install unchanged"

# Moved elsewhere, without XDG_DATA_HOME: the game is still found beside the programs, and
# the writable files go under HOME.
mkdir "$work/moved"
mv "$prefix" "$work/moved/hz"
code=0
env -u XDG_DATA_HOME HOME="$work/home" "$work/moved/hz/bin/horozukimi-headless" \
  --autoplay 300 --until 20000 --trace "$work/moved.trace" >"$work/run.log" 2>&1 || code=$?
[ "$code" -eq 3 ] || { cat "$work/run.log"; fail "the moved runner ended with $code, not 3"; }
grep -q " file-open ./data/000_0001.txt ok$" "$work/moved.trace" || fail "the moved install found no game"
grep -q " sound-play data/BGM_0001.wav 3$" "$work/moved.trace" || fail "the moved install played no music"
[ -s "$work/home/.local/share/horozukimi/config.txt" ] || fail "no config.txt under HOME"
echo "PASS: the moved install runs and writes under HOME"

bin="$work/moved/hz/bin"
for program in horozukimi horozukimi-headless horozukimi-tool; do
  "$bin/$program" --version | grep -Eq "^$program [0-9]+\.[0-9]+\.[0-9]+" || fail "$program --version"
  code=0
  "$bin/$program" --no-such-option >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || fail "$program --no-such-option ended with $code, not 2"
done
for program in horozukimi horozukimi-headless; do
  code=0
  "$bin/$program" --game "$work/elsewhere" >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || fail "$program with a game folder without data/ ended with $code, not 2"
done
echo "PASS: --version, unknown options and game folders without data/"

# The validators, installed by scripts/install-packages.
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/install-packages)"
done
share="$work/moved/hz/share"
set -- "$share"/applications/*.desktop "$share"/metainfo/*.metainfo.xml
[ $# -eq 2 ] && [ -f "$1" ] && [ -f "$2" ] || fail "not one desktop entry and one metainfo: $*"
desktop-file-validate "$1" || fail "desktop-file-validate"
appstreamcli validate --no-net "$2" || fail "appstreamcli validate"
[ "$(basename "$1" .desktop)" = "$(basename "$2" .metainfo.xml)" ] || fail "the two names differ"
echo "PASS: the desktop entry and the metainfo are valid"
