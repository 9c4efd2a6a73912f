#!/usr/bin/env bash
# Builds the program and runs it under Wine: the shipped 32-bit exe, or the x86_64 one with --x64 (or
# TOVREK_ARCH=x86_64). Without a display it starts its own Xvfb; then take a screenshot with
# `DISPLAY=<shown> import -window root shot.png` while it runs. Builds with the machine's cores (TOVREK_JOBS: other).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

preset=win32
if [ "${1:-}" = --x64 ] || [ "${TOVREK_ARCH:-}" = x86_64 ]; then preset=win64; fi

scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${TOVREK_JOBS:-$(nproc)}" --target Tovrek2010

source scripts/wine-session.sh
tovrek_begin_wine_session "$root/build/run-prefix"

# The program keeps its settings beside the exe: run it from a folder of its own.
app="$root/build/app"
mkdir -p "$app"
cp -f "build/$preset/Tovrek2010.exe" resources/backpicture.jpg "$app/"
echo "Tovrek2010 is running on DISPLAY=$DISPLAY (settings: $app/配置.ini). Close it to end."
echo "Screenshot: DISPLAY=$DISPLAY import -window root shot.png"
"$(tovrek_wine_for "$app/Tovrek2010.exe")" "$app/Tovrek2010.exe"
