#!/usr/bin/env bash
# Dispatch lateness of the real program under Wine: sets a reminder for a delay of 1 and of 5 minutes
# through the windows of Tovrek2010.exe (each run in a fresh folder) and prints how late the reminder
# window showed against its due instant, 60 * minutes + 1 s after "执行". Takes about 6.5 minutes.
#
# Usage: bench/dispatch_lateness.sh [BUILD_DIR] [MINUTES...]
# BUILD_DIR defaults to build/win64, the minutes to "1 5". Nothing is built here: build the targets
# Tovrek2010 and dispatch_lateness first (`cmake --build --preset win64`). Runs on $DISPLAY, or on its own
# Xvfb without one, in a Wine prefix of its own under BUILD_DIR.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

build=build/win64
minutes=()
for arg in "$@"; do
  case "$arg" in
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *[!0-9]*) build="$arg" ;;
    *) minutes+=("$arg") ;;
  esac
done
[ ${#minutes[@]} -gt 0 ] || minutes=(1 5)
build="$(cd "$build" && pwd)"
for exe in Tovrek2010.exe dispatch_lateness.exe; do
  if [ ! -f "$build/$exe" ]; then
    echo "missing $build/$exe: build the targets Tovrek2010 and dispatch_lateness first" >&2
    exit 1
  fi
done

source scripts/display.sh
prefix="$build/lateness-prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  tovrek_stop_display
}
trap cleanup EXIT
tovrek_start_display
# A Wine server left from another display would put the windows on that display.
wineserver -k >/dev/null 2>&1 || true
scripts/wine-prefix.sh "$prefix"
# A warm server, with its helpers kept off this script's pipes.
wineserver -p60 </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1

echo "Dispatch lateness under $(wine --version 2>/dev/null), DISPLAY=$DISPLAY, minutes: ${minutes[*]}"
wine "$build/dispatch_lateness.exe" "$build/Tovrek2010.exe" "${minutes[@]}" </dev/null | sed -u 's/\r$//'
