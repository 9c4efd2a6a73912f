#!/usr/bin/env bash
# Creates a Wine prefix for running and testing the program: 64-bit with Wine's 32-bit half (it runs the shipped
# 32-bit exe and the 64-bit one), Chinese locale (ANSI code page 936), a virtual desktop (dialogs open in ~50 ms
# instead of ~2 s without a window manager), and the Marlett font for the title-bar buttons; optionally a screen
# DPI other than 96.
# Making a prefix runs Wine's 32-bit set-up programs, which take minutes where the kernel cannot run 32-bit code
# and they are emulated: the first prefix is made once as a template (TOVREK_WINE_TEMPLATE, by default
# build/wine-template), and every prefix is a copy of it (seconds).
# Usage: wine-prefix.sh PREFIX [DPI]
set -eu
prefix="$1"
dpi="${2:-96}"
root="$(cd "$(dirname "$0")/.." && pwd)"
template="${TOVREK_WINE_TEMPLATE:-$root/build/wine-template}"
source "$root/scripts/wine-loader.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

# The stamp says that a prefix was finished with both halves of Wine: a prefix made while the 32-bit half was
# missing (or cut short) cannot run the shipped exe and is made again.
stamp=.tovrek-wine32
[ -f "$prefix/system.reg" ] && [ -f "$prefix/$stamp" ] && exit 0

make_template() {
  export WINEPREFIX="$template"
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$template"
  mkdir -p "$template"
  wine64 wineboot -i </dev/null >/dev/null 2>&1
  wine64 reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
  wine64 reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f </dev/null >/dev/null 2>&1
  cp -f /usr/share/wine/fonts/marlett.ttf "$template/drive_c/windows/Fonts/" 2>/dev/null || true
  wineserver -w
  [ -f "$template/drive_c/windows/syswow64/kernel32.dll" ] || { echo "wine-prefix: no 32-bit system in $template" >&2; exit 1; }
  touch "$template/$stamp"
}

mkdir -p "$(dirname "$template")"
(
  flock 8
  [ -f "$template/$stamp" ] || make_template
) 8>"$template.lock"

export WINEPREFIX="$prefix"
if [ -e "$prefix" ]; then
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
fi
mkdir -p "$(dirname "$prefix")"
cp -a "$template" "$prefix"
rm -f "$prefix/$stamp" "$prefix"/.tovrek-display "$prefix"/.tovrek-lock
if [ "$dpi" != 96 ]; then
  wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
  wineserver -w
fi
touch "$prefix/$stamp"
