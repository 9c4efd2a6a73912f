#!/usr/bin/env bash
# Soak benchmark of the real exe (bench/soak_win.cpp): every window opened and closed ROUNDS times (default
# 200), as many tasks armed and cancelled, then TICK_MINUTES (default 10) of a countdown ticking; prints the
# program's GDI and USER objects, kernel handles and memory at the level after the first round and later, and
# checks that they come back to it. Takes about half an hour with the defaults.
#
# It arms real power actions (cancelled through the warning window, or far ahead), so it runs in a Wine prefix
# of its own, build/soak-prefix: were one carried out, it would end that prefix's session and nothing else.
# Usage: bench/soak.sh [ROUNDS] [TICK_MINUTES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
rounds="${1:-200}"
tick_minutes="${2:-10}"

scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j 2 --target Tovrek2010 soak gui_census >/dev/null

source scripts/wine-session.sh
tovrek_begin_wine_session "$root/build/soak-prefix" warm
wine64 "$root/build/win64/soak.exe" "$root/build/win64/Tovrek2010.exe" "$root/build/win64/gui_census.dll" \
  "$rounds" "$tick_minutes" </dev/null
