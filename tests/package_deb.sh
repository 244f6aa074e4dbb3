#!/bin/sh
# The Debian package: cpack makes horozukimi_VERSION_ARCH.deb in scratch (compressed with
# gzip here, which is quicker than the package's xz), whose control fields name the
# libraries found by dpkg-shlibdeps and the fonts package, whose programs sit in
# /usr/games, and which lintian passes without errors. Unpacked with dpkg-deb -x, its
# runner plays the demo game headless.
# Usage: package_deb.sh <build dir> <source dir>
set -eu
build=$(cd "$1" && pwd)
. "$(cd "$2" && pwd)/tests/support/scratch.sh"

for tool in dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/install-packages)"
done
start=$(date +%s)
cpack --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
set -- "$work/out"/horozukimi_*_"$(dpkg --print-architecture)".deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single horozukimi_VERSION_ARCH.deb: $(ls "$work/out")"
deb=$1
echo "PASS: cpack made $(basename "$deb") in $(($(date +%s) - start)) s"

depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-ipafont-gothic libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
    libsdl2-image-2.0-0 libc6; do
  echo "$depends" | grep -q "\(^\|, \)$package\( \|,\|$\)" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"

start=$(date +%s)
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
echo "PASS: lintian found no errors in $(($(date +%s) - start)) s"

dpkg-deb -x "$deb" "$work/root"
[ ! -e "$work/root/usr/bin" ] || fail "programs in /usr/bin"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
code=0
HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$work/root/usr/games/horozukimi-headless" \
  --autoplay 300 --until 20000 --trace "$work/run.trace" >"$work/run.log" 2>&1 || code=$?
[ "$code" -eq 3 ] || { cat "$work/run.log"; fail "the unpacked runner ended with $code, not 3"; }
grep -q " sound-play data/BGM_0001.wav 3$" "$work/run.trace" || fail "the unpacked game played no music"
[ -s "$work/xdg/horozukimi/config.txt" ] || fail "no config.txt in XDG_DATA_HOME"
[ -z "$(find "$work/root" -newer "$deb" ! -type d)" ] || fail "files written into the unpacked tree"
echo "PASS: the unpacked runner plays the demo game"
