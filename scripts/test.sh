#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively, then the core and the Win32 tests
# under Wine (x86_64), and builds the shipped 32-bit exe. Installs what is missing first.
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

source scripts/wine-session.sh
# The prefix is made before ctest so that no test pays for (or races on) its creation.
tovrek_begin_wine_session "$root/build/win64/wineprefix"

status=0
echo "== native tests"
ctest --preset native || status=1
echo "== Win32 tests under Wine"
ctest --preset win64 || status=1
exit $status
