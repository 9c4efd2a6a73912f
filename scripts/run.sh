#!/usr/bin/env bash
# Builds the program and runs it under Wine. Without a display it starts its own Xvfb; then take a
# screenshot with `DISPLAY=<shown> import -window root shot.png` while it runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j 2 --target Tovrek2010

source scripts/wine-session.sh
tovrek_begin_wine_session "$root/build/run-prefix"

# The program keeps its settings beside the exe: run it from a folder of its own.
app="$root/build/app"
mkdir -p "$app"
cp -f build/win64/Tovrek2010.exe resources/backpicture.jpg "$app/"
echo "Tovrek2010 is running on DISPLAY=$DISPLAY (settings: $app/配置.ini). Close it to end."
echo "Screenshot: DISPLAY=$DISPLAY import -window root shot.png"
wine "$app/Tovrek2010.exe"
