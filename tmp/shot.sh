#!/bin/bash
# usage: shot.sh EXE OUT.png [xdotool steps...]  ; each step "click X Y" or "key K" or "type T" or "sleep S"
cd /work/wt-cond
source scripts/wine-session.sh
tovrek_begin_wine_session "$PWD/build/win64/shotprefix"
exe="$1"; out="$2"; shift 2
dir=$(mktemp -d /tmp/cond-shot.XXXX)
cp "$exe" "$dir/Tovrek2010.exe"; cp build/win64/backpicture.jpg "$dir/"
(cd "$dir" && wine Tovrek2010.exe >/dev/null 2>&1 &)
sleep 6
for step in "$@"; do
  set -- $step
  case "$1" in
    click) xdotool mousemove "$2" "$3" click 1; sleep 0.7;;
    key) xdotool key "$2"; sleep 0.5;;
    type) xdotool type "$2"; sleep 0.5;;
    sleep) sleep "$2";;
    shot) import -window root "$2";;
  esac
done
import -window root "$out"
wineserver -k
rm -rf "$dir"
