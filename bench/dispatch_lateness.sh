#!/usr/bin/env bash
# Dispatch lateness of the real program under Wine: sets a reminder for a delay of 1 and of 5 minutes
# through the windows of Tovrek2010.exe (each run in a fresh folder, so each reminder is the first one its
# process shows) and prints how late the reminder window showed, and how late it was painted whole, against
# its due instant, 60 * minutes s after "执行". Both exes are measured, the x86_64 one (build/win64) and then
# the shipped 32-bit one (build/win32, when it is built); about 6.5 minutes an exe.
#
# Usage: bench/dispatch_lateness.sh [--offset SECONDS] [--no-32] [BUILD_DIR...] [MINUTES...]
#   --offset SECONDS  the due instant is 60 * minutes + SECONDS after "执行" (default 0; 1 for a program
#                     that carries a count of n seconds out on the tick after it reached zero)
#   --no-32           leaves the 32-bit exe out
#   BUILD_DIR...      the builds whose Tovrek2010.exe is measured (default: build/win64 build/win32)
#   MINUTES...        the delays, 1 to 299 (default: 1 5)
# Nothing is built here: build the target Tovrek2010 of each build and dispatch_lateness of build/win64
# first (`cmake --build --preset win64`, `cmake --build --preset win32 --target Tovrek2010`). The x86_64
# build's driver (build/win64/dispatch_lateness.exe, or the one in $TOVREK_DRIVER_DIR) drives every exe, as
# the end-to-end runs do: the same hands for both. Runs on $DISPLAY, or on its own Xvfb without one, in a
# Wine prefix of its own under the driver's build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

builds=()
minutes=()
offset=0
with32=1
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    --offset)
      [ $# -ge 2 ] || { echo "--offset needs a number of seconds" >&2; exit 2; }
      offset="$2"; shift ;;
    --offset=*) offset="${1#--offset=}" ;;
    --no-32) with32=0 ;;
    -*) echo "unknown option $1 (see --help)" >&2; exit 2 ;;
    *[!0-9]*) builds+=("$1") ;;
    *) minutes+=("$1") ;;
  esac
  shift
done
[ ${#minutes[@]} -gt 0 ] || minutes=(1 5)
if [ ${#builds[@]} -eq 0 ]; then
  builds=(build/win64)
  if [ "$with32" = 1 ]; then
    if [ -f build/win32/Tovrek2010.exe ]; then
      builds+=(build/win32)
    else
      echo "build/win32/Tovrek2010.exe is not built: measuring the x86_64 exe only" >&2
    fi
  fi
fi

driver_dir="$(cd "${TOVREK_DRIVER_DIR:-build/win64}" && pwd)"
if [ ! -f "$driver_dir/dispatch_lateness.exe" ]; then
  echo "missing $driver_dir/dispatch_lateness.exe: build the target dispatch_lateness first" >&2
  exit 1
fi
exes=()
for build in "${builds[@]}"; do
  build="$(cd "$build" && pwd)"
  if [ ! -f "$build/Tovrek2010.exe" ]; then
    echo "missing $build/Tovrek2010.exe: build the target Tovrek2010 first" >&2
    exit 1
  fi
  exes+=("$build/Tovrek2010.exe")
done

source scripts/wine-session.sh
tovrek_begin_wine_session "$driver_dir/lateness-prefix" warm

status=0
for exe in "${exes[@]}"; do
  kind="x86_64"
  [ "$(tovrek_wine_for "$exe")" = wine ] && kind="32-bit"
  echo "Dispatch lateness of the $kind exe $exe under $(wine64 --version 2>/dev/null), DISPLAY=$DISPLAY," \
       "minutes: ${minutes[*]}, due 60 * minutes + $offset s after the press"
  wine64 "$driver_dir/dispatch_lateness.exe" --offset "$offset" "$exe" "${minutes[@]}" </dev/null |
    sed -u 's/\r$//' || status=1
  echo
done
exit "$status"
