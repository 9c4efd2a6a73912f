#!/usr/bin/env bash
# No torn or lost settings: kills the settings writer (tests/kill/settings_writer_win.cpp, the program's own
# store and settings code) with SIGKILL of its Wine process at random moments while it rewrites 配置.ini,
# KILLS times (default 1000). After every kill the file must be one of the two it alternates between, byte
# for byte: never missing, never half. A temporary file that a kill leaves behind is ignored by readers and
# removed by the next write that changes the file, so there is never more than one. Prints the figures; exits 0 when
# every kill passed. It takes several minutes, so it is not part of the default test command.
# Usage: tests/kill/settings_kill.sh [KILLS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
kills="${1:-1000}"

scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j 2 --target settings_writer >/dev/null
writer="$root/build/win64/settings_writer.exe"

source scripts/wine-session.sh
tovrek_begin_wine_session "$root/build/win64/wineprefix" warm
work="$(mktemp -d "$root/build/kill-test.XXXXXX")"
trap 'rm -rf "$work"; tovrek_end_wine_session' EXIT
dos() { echo "Z:${1//\//\\}"; }

wine "$writer" reference "$(dos "$work")" </dev/null
a="$work/A/配置.ini"
b="$work/B/配置.ini"
if [ ! -s "$a" ] || [ ! -s "$b" ] || cmp -s "$a" "$b"; then
  echo "FAIL: the writer did not write two different reference files"
  exit 1
fi
echo "reference files: A $(stat -c %s "$a") bytes, B $(stat -c %s "$b") bytes"
mkdir "$work/rate"
echo "without kills: $(wine "$writer" rate "$(dos "$work/rate")" 2000 </dev/null)"

app="$work/app"
mkdir "$app"
cp "$a" "$app/配置.ini"
file="$app/配置.ini"
leftovers() { find "$app" -maxdepth 1 -name '配置.ini.*.tmp' | wc -l; }

as_a=0
as_b=0
mid_write=0
most_left=0
start_s=$SECONDS
for i in $(seq 1 "$kills"); do
  rm -f "$app/writer.started"
  wine "$writer" loop "$(dos "$app")" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 2000); do
    [ -e "$app/writer.started" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ ! -e "$app/writer.started" ]; then
    echo "FAIL: kill $i: the writer did not start writing"
    kill -9 "$pid" 2>/dev/null || true
    exit 1
  fi
  # Mostly well inside the write loop; now and then at once.
  sleep "$(printf '0.%03d' $((RANDOM % 60)))"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true

  if [ ! -e "$file" ]; then
    echo "FAIL: kill $i: 配置.ini is missing"
    ls -la "$app"
    exit 1
  elif cmp -s "$file" "$a"; then
    as_a=$((as_a + 1))
  elif cmp -s "$file" "$b"; then
    as_b=$((as_b + 1))
  else
    echo "FAIL: kill $i: 配置.ini is neither the old nor the new file ($(stat -c %s "$file") bytes):"
    hexdump -C "$file" | head -n 40
    exit 1
  fi
  left=$(leftovers)
  [ "$left" -gt 0 ] && mid_write=$((mid_write + 1))
  [ "$left" -gt "$most_left" ] && most_left=$left
  if [ "$left" -gt 1 ]; then
    echo "FAIL: kill $i: $left temporary files: the ones left by earlier kills were not removed"
    exit 1
  fi
  [ $((i % 100)) = 0 ] && echo "$i kills: A $as_a, B $as_b, a temporary file left by $mid_write"
done
elapsed=$((SECONDS - start_s))

# Last, undisturbed writes remove what the last kill left.
wine "$writer" settle "$(dos "$app")" </dev/null
if [ "$(leftovers)" != 0 ] || ! cmp -s "$file" "$a"; then
  echo "FAIL: the writes after the last kill did not leave set A alone in the folder"
  ls -la "$app"
  exit 1
fi
echo "PASS: $kills kills in ${elapsed}s: 配置.ini was the old or the new file every time (A $as_a times, B $as_b" \
  "times), never missing or torn; $mid_write kills came between writing the temporary file and renaming it," \
  "never more than $most_left temporary file at once, each removed by the next write"
