# Sourced by the tests of the real window: an Xvfb screen of 2560x1440 with openbox as window
# manager ($work the scratch folder, DISPLAY set), the player started in the current folder
# (start_player: $player_pid and its $window, found by the caption), the window given the
# input focus (activate_window), and everything stopped at the end. Skips (77) when Xvfb is
# not installed. Needs $build and $source set by the caller.
close_tool="$source/../shared/tools/x11-close"  # presses a window's close button
timeout_s=30
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi
for tool in xdotool python3 openbox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
. "$source/tests/support/x_display.sh"
wm_pid=""
player_pid=""
cleanup() {
  if [ -n "$player_pid" ]; then
    kill "$player_pid" 2>/dev/null
    sleep 1
    kill -9 "$player_pid" 2>/dev/null
  fi
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  stop_x_display
  rm -rf "$work"
}
trap cleanup EXIT

start_x_display 2560x1440 || { echo "FAIL: no X display"; exit 1; }
# Fullscreen and the input focus need a window manager.
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!

# In sanitizer builds the X11 backend's session bus state (libdbus, kept for the life of
# the process) would show up as a leak and change the exit code the tests look at; the
# unit tests check our own code for leaks.
start_player() {
  ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    SDL_AUDIODRIVER=dummy "$build/horozukimi" >"$work/player.log" 2>&1 &
  player_pid=$!
  wait_for_window "$timeout_s"
  if [ -z "$window" ]; then
    echo "FAIL: no window with the caption $caption"
    cat "$work/player.log"
    exit 1
  fi
}

# Gives the window the input focus; the window manager may still be starting, and until
# it runs activating fails. Fails after 10 s.
activate_window() {
  j=0
  until xdotool windowactivate --sync "$window" 2>/dev/null; do
    if [ $j -ge 100 ]; then
      echo "FAIL: the window manager never activated the window"
      cat "$work/openbox.log"
      exit 1
    fi
    sleep 0.1
    j=$((j + 1))
  done
}
