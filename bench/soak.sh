#!/usr/bin/env bash
# Soak benchmark of the real exe (bench/soak_win.cpp): every window opened and closed ROUNDS times (default
# 200), as many tasks armed and cancelled, then TICK_MINUTES (default 10) of a countdown ticking; prints the
# program's GDI and USER objects, kernel handles and memory at the level after the first round and later, and
# checks that they come back to it. Takes about half an hour with the defaults.
#
# BUILD is the build whose exe is soaked: win64 (the default, the x86_64 exe) or win32 (the shipped 32-bit exe).
# The driver and its census library are built with the exe, of its kind: the library is loaded into the program
# it counts, and the driver loads it there.
#
# It arms real power actions (cancelled through the warning window, or far ahead), so it runs in a Wine prefix
# of its own, build/BUILD/soak-prefix: were one carried out, it would end that prefix's session and nothing else.
# The two builds' runs may go at the same time.
# Usage: bench/soak.sh [ROUNDS] [TICK_MINUTES] [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
rounds="${1:-200}"
tick_minutes="${2:-10}"
preset="${3:-win64}"
case "$preset" in
  win64 | win32) ;;
  *)
    echo "usage: bench/soak.sh [ROUNDS] [TICK_MINUTES] [win64|win32]" >&2
    exit 2
    ;;
esac
build="$root/build/$preset"

scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 2 --target Tovrek2010 soak gui_census >/dev/null

source scripts/wine-session.sh
tovrek_begin_wine_session "$build/soak-prefix" warm
loader="$(tovrek_wine_for "$build/soak.exe")"
echo "Soak of $build/Tovrek2010.exe ($preset), $rounds rounds, $tick_minutes min of ticks, under $(wine64 --version 2>/dev/null)"
"$loader" "$build/soak.exe" "$build/Tovrek2010.exe" "$build/gui_census.dll" "$rounds" "$tick_minutes" </dev/null
