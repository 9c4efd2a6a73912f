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

source scripts/wine-session.sh
tovrek_begin_wine_session "$build/lateness-prefix" warm

echo "Dispatch lateness under $(wine64 --version 2>/dev/null), DISPLAY=$DISPLAY, minutes: ${minutes[*]}"
wine64 "$build/dispatch_lateness.exe" "$build/Tovrek2010.exe" "${minutes[@]}" </dev/null | sed -u 's/\r$//'
