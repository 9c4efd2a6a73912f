#!/usr/bin/env bash
# Runs an end-to-end driver whose task is a shutdown (kept over a restart, missed, postponed) in a throwaway Wine
# prefix of its own: a shutdown carried out by mistake would end that prefix's session only (and the driver with
# it, failing the run), never the build's.
#
# Usage: throwaway_e2e.sh NAME <Tovrek2010.exe> <driver.exe>      (needs DISPLAY, as the other Wine tests)
set -u
name="$1"
exe="$(realpath "$2")"
driver="$(realpath "$3")"

source "$(dirname "$0")/throwaway_prefix.sh"
tovrek_throwaway_prefix "$name-e2e"

"$(dirname "$0")/../../scripts/wine-prefix.sh" "$prefix" || { echo "FAIL: throwaway prefix"; exit 1; }
wineserver -p60 </dev/null >/dev/null 2>&1
wine64 wineboot </dev/null >/dev/null 2>&1

# The driver's output goes to a file: the programs it starts must hold no pipe of ours.
"$(tovrek_wine_for "$driver")" "$driver" "$exe" >"$work/driver.log" 2>&1 </dev/null
status=$?
cat "$work/driver.log"
exit $status
