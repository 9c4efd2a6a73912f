#!/usr/bin/env bash
# Creates a Wine prefix for running and testing the program: Chinese locale (ANSI code page 936),
# a virtual desktop (dialogs open in ~50 ms instead of ~2 s without a window manager), and the
# Marlett font for the title-bar buttons; optionally a screen DPI other than 96.
# Usage: wine-prefix.sh PREFIX [DPI]
set -eu
prefix="$1"
dpi="${2:-96}"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
[ -f "$prefix/system.reg" ] && exit 0
mkdir -p "$prefix"
wine wineboot -i </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f </dev/null >/dev/null 2>&1
if [ "$dpi" != 96 ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
fi
cp -f /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
wineserver -w
