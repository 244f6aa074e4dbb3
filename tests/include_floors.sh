#!/bin/sh
# The floors: every include of the player's code names a header of its own folder or of a
# floor below it (kit 1, engine 2, commands and menus 3, reading 4, app 5); commands and
# menus, side by side on one floor, include nothing of each other. Inside the kit, the
# parts (platform/<part>/) never include the kit's life (platform/kit_life*). Prints each
# include that runs upward, with its file, and fails when there is one.
# Usage: include_floors.sh <build dir> <source dir>
set -eu
cd "$2"
bad=$(find platform engine commands menus reading app -name '*.cpp' -o -name '*.h' |
  sort | xargs awk '
    function floor(folder) {
      if (folder == "platform") return 1
      if (folder == "engine") return 2
      if (folder == "commands" || folder == "menus") return 3
      if (folder == "reading") return 4
      if (folder == "app") return 5
      return 0
    }
    /^#include "/ {
      split(FILENAME, from, "/")
      target = $2; gsub(/"/, "", target)
      split(target, to, "/")
      if (floor(to[1]) == 0) next
      up = floor(to[1]) > floor(from[1]) ||
           (floor(to[1]) == floor(from[1]) && to[1] != from[1])
      life = from[1] == "platform" && FILENAME ~ /^platform\/[^\/]+\// && target ~ /^platform\/kit_life/
      if (up || life) print FILENAME ": #include \"" target "\""
    }')
if [ -n "$bad" ]; then
  echo "includes that run up a floor:"
  echo "$bad"
  exit 1
fi
