# Sourced by the run and test scripts: makes sure an X display exists for Wine.
# Without DISPLAY (a server or CI) it starts a private Xvfb and stops it when the calling script ends.
tovrek_start_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local number
  for number in 99 98 97 96 95; do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
  done
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  TOVREK_XVFB_PID=$!
  export DISPLAY=":$number"
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}

tovrek_stop_display() {
  if [ -n "${TOVREK_XVFB_PID:-}" ]; then
    kill "$TOVREK_XVFB_PID" 2>/dev/null || true
    wait "$TOVREK_XVFB_PID" 2>/dev/null || true
  fi
}
