#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively, then under Wine the core's and the Win32
# tests and the end-to-end runs of both exes: the x86_64 one and the shipped 32-bit one. Installs what is missing
# first. The two exes' runs go side by side, each with its own X display and Wine prefix (real clicks and keys go
# to the display's front window, so each display has one run at a time).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install-deps.sh

cmake --preset native >/dev/null
cmake --build --preset native -j 2
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j 2
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j 2

# The prefixes are copies of one template (made here once, minutes where Wine's 32-bit half is emulated); they are
# made before ctest so that no test pays for (or races on) their creation.
scripts/wine-prefix.sh "$root/build/win64/wineprefix"
scripts/wine-prefix.sh "$root/build/win32/wineprefix"

# The Wine runner notes each program it had to run a second time (Wine ended it before it printed anything) in
# the build's reruns.log; this run's notes are told at the end, passing tests' included.
rm -f "$root/build/win64/reruns.log" "$root/build/win32/reruns.log"

status=0
echo "== native tests"
ctest --preset native || status=1

source scripts/wine-session.sh
tovrek_begin_wine_session "$root/build/win64/wineprefix"

# The shipped exe's runs, on a display of their own (the next free one), in the background.
log32="$root/build/win32/ctest.log"
(
  unset DISPLAY
  tovrek_begin_wine_session "$root/build/win32/wineprefix"
  ctest --preset win32
) >"$log32" 2>&1 &
lane32=$!

echo "== x86_64: core and Win32 tests under Wine, end-to-end runs"
ctest --preset win64 || status=1

wait "$lane32" || status=1
echo "== i686 (the shipped exe): Win32 tests under Wine, end-to-end runs"
cat "$log32"

reruns=0
for preset in win64 win32; do
  log="$root/build/$preset/reruns.log"
  [ -s "$log" ] || continue
  count="$(wc -l <"$log")"
  reruns=$((reruns + count))
  echo "== $preset: $count run(s) of a program repeated because Wine ended it before it printed anything ($log)"
  cat "$log"
done
[ "$reruns" -gt 0 ] || echo "== no program had to be run a second time"
exit $status
