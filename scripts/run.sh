#!/usr/bin/env bash
# Builds the program and runs it under Wine. Without a display it starts its own Xvfb; then take a
# screenshot with `DISPLAY=<shown> import -window root shot.png` while it runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j 2 --target Tovrek2010

source scripts/display.sh
prefix="$root/build/run-prefix"
cleanup() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  tovrek_stop_display
}
trap cleanup EXIT
tovrek_start_display
# A Wine server left from another display would put our windows on that display.
WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
scripts/wine-prefix.sh "$prefix"

# The program keeps its settings beside the exe: run it from a folder of its own.
app="$root/build/app"
mkdir -p "$app"
cp -f build/win64/Tovrek2010.exe resources/backpicture.jpg "$app/"
echo "Tovrek2010 is running on DISPLAY=$DISPLAY (settings: $app/配置.ini). Close it to end."
echo "Screenshot: DISPLAY=$DISPLAY import -window root shot.png"
WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
  wine "$app/Tovrek2010.exe"
