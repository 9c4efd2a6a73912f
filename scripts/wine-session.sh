# Sourced by the run, test and benchmark scripts: one Wine session on an X display.
#   tovrek_begin_wine_session PREFIX [warm]  starts a display when there is none (a private Xvfb), stops a
#                                            Wine server left from another display, creates the prefix
#                                            and, with "warm", starts a server that stays up between runs;
#   tovrek_end_wine_session                  stops that server and the private Xvfb (set as an EXIT trap).

source "$(dirname "${BASH_SOURCE[0]}")/wine-loader.sh"

tovrek_start_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  # The server picks a free display number itself and writes it once it listens: other sessions on this machine
  # start displays of their own at the same time, and two of us must never share one.
  local number_file number=""
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  TOVREK_XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ "$(wc -l <"$number_file")" -ge 1 ]; then
      number="$(tr -dc 0-9 <"$number_file")"
      break
    fi
    kill -0 "$TOVREK_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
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

tovrek_begin_wine_session() {
  local prefix="$1" warm="${2:-}"
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  trap tovrek_end_wine_session EXIT
  tovrek_start_display
  # A Wine server left from another display would put our windows on that display.
  wineserver -k >/dev/null 2>&1 || true
  "$here/wine-prefix.sh" "$prefix"
  if [ "$warm" = warm ]; then
    # A server that stays up between runs, with its helpers kept off the caller's pipes.
    wineserver -p60 </dev/null >/dev/null 2>&1
    wine64 wineboot </dev/null >/dev/null 2>&1
  fi
}

tovrek_end_wine_session() {
  wineserver -k >/dev/null 2>&1 || true
  tovrek_stop_display
}
