# Sourced by the scripts that start the real player under Xvfb (the window tests through
# x_session.sh, and the benches): start_x_display WxH starts an Xvfb screen of that size on
# a display Xvfb picks itself and waits for it (DISPLAY set and exported; returns 1 when
# it did not start); stop_x_display stops it; wait_for_window SECONDS waits for the
# player's window and sets $window (empty when none came). Needs $work, a scratch folder.
caption="ホロヅキミ"
# SDL writes the caption's UTF-8 bytes into the Latin-1 WM_NAME as well as into
# _NET_WM_NAME; xdotool versions that match WM_NAME see those bytes as Latin-1 text.
wm_name=$(printf '%s' "$caption" | iconv -f latin1 -t utf-8)
xvfb_pid=""

start_x_display() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  i=0
  while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start"
    cat "$work/xvfb.log"
    return 1
  fi
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

stop_x_display() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

# The player may open and close short-lived windows of its own first (measuring how to
# present): search again until the window is there rather than trust one search.
wait_for_window() {
  window=""
  i=0
  while [ -z "$window" ] && [ $i -lt $(($1 * 10)) ]; do
    window=$(xdotool search --name "^($caption|$wm_name)\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.1
    i=$((i + 1))
  done
}
