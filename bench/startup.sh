#!/usr/bin/env bash
# Start-up benchmark under Wine: Tovrek2010.exe against the floor, the smallest Win32 window program
# built the same way (floor_window.exe). For each it measures
#   - the time from CreateProcess to the main window shown: median of 7 starts with a warm wineserver;
#   - working set and private memory 10 s after the start (GetProcessMemoryInfo, and /proc on the host), and
#     the private memory again once the window is hidden, as in the tray;
#   - CPU time spent while idle over 60 s, 10 s with --quick (GetProcessTimes, and /proc on the host);
# and it lists the exe sizes (with the shipped 32-bit exe, build/win32/Tovrek2010.exe, when it exists).
# Then the breakdown of each start: when each of its steps ended (the programs note it themselves when
# TOVREK_STARTUP_TRACE names a file; median of 7 starts), and the private memory after each step (one more
# start that waits at each step until this script has read the host process's anonymous memory); and where the
# program's private memory goes: a bare window with the program's manifest (memory_parts.exe) with the common
# controls, the tray icon and the program's fonts added in turn.
#
# Usage: bench/startup.sh [--quick] [BUILD_DIR]
# BUILD_DIR defaults to build/win64. Nothing is built here: build the targets Tovrek2010, floor_window,
# memory_parts and measure_startup first (`cmake --build --preset win64`). Runs on $DISPLAY, or on its own Xvfb without one,
# in a Wine prefix of its own under BUILD_DIR.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

idle=60
build=build/win64
for arg in "$@"; do
  case "$arg" in
    --quick) idle=10 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) build="$arg" ;;
  esac
done
build="$(cd "$build" && pwd)"
for exe in Tovrek2010.exe floor_window.exe memory_parts.exe measure_startup.exe; do
  if [ ! -f "$build/$exe" ]; then
    echo "missing $build/$exe: build the targets Tovrek2010, floor_window, memory_parts and measure_startup first" >&2
    exit 1
  fi
done

source scripts/wine-session.sh
# A warm server: it stays up between the starts.
prefix="$build/bench-prefix"
tovrek_begin_wine_session "$prefix" warm

# The program reads 配置.ini beside itself: both exes run from a fresh folder.
work="$build/startup-bench"
rm -rf "$work"
mkdir -p "$work"
cp "$build/Tovrek2010.exe" "$build/floor_window.exe" "$build/memory_parts.exe" "$work/"
[ -f "$build/backpicture.jpg" ] && cp "$build/backpicture.jpg" "$work/"

# The host's view of the same processes: under Wine 8, GetProcessMemoryInfo's private bytes read 0 and
# GetProcessTimes 0 or nearly for another process, so the private (anonymous) memory and the CPU time are
# taken from /proc, together with the wineserver's CPU time over the same idle time.
clock_ticks="$(getconf CLK_TCK)"
host_pid() {  # the Linux process of the Wine process started from $work/EXE
  local p
  for p in /proc/[0-9]*; do
    case "$({ tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null)" in
      *"startup-bench\\$1"*) echo "${p#/proc/}"; return 0 ;;
    esac
  done
  return 1
}
server_pid() {  # the wineserver of this prefix works in server-<device>-<inode> of the prefix
  local dir p
  dir="$(printf 'server-%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")"
  for p in /proc/[0-9]*; do
    case "$(readlink "$p/cwd" 2>/dev/null)" in
      */"$dir") grep -q '^Name:.*wineserver' "$p/status" 2>/dev/null && { echo "${p#/proc/}"; return 0; } ;;
    esac
  done
  return 1
}
cpu_ms() { awk -v t="$clock_ticks" '{ printf "%.1f", ($14 + $15) * 1000 / t }' "/proc/$1/stat"; }
status_kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
switches() {  # context switches of every thread of the process so far: each one is a wake-up
  cat "/proc/$1"/task/*/status 2>/dev/null | awk '$1 ~ /ctxt_switches:$/ { n += $2 } END { print n + 0 }'
}

measure() {  # measure EXE WINDOW_CLASS OUT
  local out="$3" helper pid server cpu0 srv0 sw0 srvsw0 rss anon
  echo "measuring $1 (7 starts, 10 s settle, ${idle} s idle)" >&2
  wine64 "$build/measure_startup.exe" --runs 7 --settle 10 --idle "$idle" "$work/$1" "$2" \
    </dev/null >"$out.raw" 2>"$out.err" &
  helper=$!
  until grep -q '^shown' "$out.raw" 2>/dev/null; do
    if ! kill -0 "$helper" 2>/dev/null; then
      echo "measure_startup failed for $1:" >&2
      cat "$out.err" >&2
      exit 1
    fi
    sleep 0.05
  done
  pid="$(host_pid "$1")" || { echo "no host process found for $1" >&2; exit 1; }
  server="$(server_pid)" || { echo "no wineserver found for $prefix" >&2; exit 1; }
  sleep 10
  rss="$(status_kib "$pid" VmRSS)"
  anon="$(status_kib "$pid" RssAnon)"
  cpu0="$(cpu_ms "$pid")"
  srv0="$(cpu_ms "$server")"
  sw0="$(switches "$pid")"
  srvsw0="$(switches "$server")"
  sleep "$idle"
  {
    tr -d '\r' <"$out.raw"
    echo "host_rss_kib $rss"
    echo "host_anon_kib $anon"
    awk -v a="$cpu0" -v b="$(cpu_ms "$pid")" 'BEGIN { printf "host_idle_cpu_ms %.1f\n", b - a }'
    awk -v a="$srv0" -v b="$(cpu_ms "$server")" 'BEGIN { printf "server_idle_cpu_ms %.1f\n", b - a }'
    echo "host_idle_switches $(( $(switches "$pid") - sw0 ))"
    echo "server_idle_switches $(( $(switches "$server") - srvsw0 ))"
  } >"$out"
  until grep -q '^hidden' "$out.raw" 2>/dev/null || ! kill -0 "$helper" 2>/dev/null; do sleep 0.1; done
  echo "host_hidden_anon_kib $(status_kib "$pid" RssAnon)" >>"$out"
  wait "$helper"
}
measure Tovrek2010.exe Tovrek2010.FrmMain "$work/tovrek.txt"
measure floor_window.exe Tovrek2010.Floor "$work/floor.txt"

windows_path() { local p="${1//\//\\}"; printf 'Z:%s' "$p"; }
anon_kib() { awk '$1 == "Anonymous:" { print $2 }' "/proc/$1/smaps_rollup"; }

trace_starts() {  # trace_starts EXE OUT: "run step ms" for 7 starts
  local trace="$work/trace.txt" run pid
  echo "tracing the steps of $1 (7 starts)" >&2
  : >"$2"
  for run in 1 2 3 4 5 6 7; do
    rm -f "$trace"
    TOVREK_STARTUP_TRACE="$(windows_path "$trace")" wine64 "$work/$1" </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do [ -f "$trace" ] && break; sleep 0.05; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -f "$trace" ] || { echo "$1 wrote no trace" >&2; exit 1; }
    awk -v run="$run" '{ print run, NR, $1, $2 }' "$trace" >>"$2"
    sleep 0.5
  done
}

memory_steps() {  # memory_steps EXE OUT [ARG...]: "step KiB", the host's anonymous memory after each step of a start
  local exe="$1" out="$2" handshake="$work/step.txt" trace="$work/trace.txt" pid step
  shift 2
  echo "reading the memory after each step of $exe $*" >&2
  rm -f "$handshake" "$trace"
  : >"$out"
  TOVREK_STARTUP_TRACE="$(windows_path "$trace")" TOVREK_STARTUP_HANDSHAKE="$(windows_path "$handshake")" \
    wine64 "$work/$exe" "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
  until [ -f "$trace" ]; do
    if [ -f "$handshake" ]; then
      step="$(cat "$handshake")"
      echo "$step $(anon_kib "$pid")" >>"$out"
      rm -f "$handshake"
    elif ! kill -0 "$pid" 2>/dev/null; then
      echo "$exe ended during its start" >&2
      exit 1
    fi
    sleep 0.001
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

trace_starts Tovrek2010.exe "$work/tovrek-steps.txt"
trace_starts floor_window.exe "$work/floor-steps.txt"
memory_steps Tovrek2010.exe "$work/tovrek-memory.txt"
memory_steps floor_window.exe "$work/floor-memory.txt"
# The pieces the program cannot do without, added in turn to a bare window that carries the program's manifest.
memory_steps memory_parts.exe "$work/parts-0.txt"
memory_steps memory_parts.exe "$work/parts-1.txt" --common-controls
memory_steps memory_parts.exe "$work/parts-2.txt" --common-controls --tray
memory_steps memory_parts.exe "$work/parts-3.txt" --common-controls --tray --fonts

figure() { awk -v name="$1" '$1 == name { print $2 }' "$2"; }
runs() { awk '$1 == "startup_ms_runs" { $1 = ""; print substr($0, 2) }' "$1"; }
kib() { if [ -f "$1" ]; then awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1024 }'; else echo "-"; fi; }
row() {  # row LABEL TOVREK FLOOR
  local ratio
  ratio="$(awk -v a="$2" -v b="$3" 'BEGIN {
    if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else print "-" }')"
  printf '%-44s %12s %12s %8s\n' "$1" "$2" "$3" "$ratio"
}

echo
echo "Start-up benchmark under $(wine64 --version 2>/dev/null), DISPLAY=$DISPLAY, idle ${idle} s"
printf '%-44s %12s %12s %8s\n' figure Tovrek2010 floor ratio
row "start-up to window shown, median of 7 (ms)" "$(figure startup_ms_median "$work/tovrek.txt")" \
    "$(figure startup_ms_median "$work/floor.txt")"
row "  fastest start (ms)" "$(figure startup_ms_min "$work/tovrek.txt")" "$(figure startup_ms_min "$work/floor.txt")"
row "  slowest start (ms)" "$(figure startup_ms_max "$work/tovrek.txt")" "$(figure startup_ms_max "$work/floor.txt")"
row "working set after 10 s (KiB)" "$(figure working_set_kib "$work/tovrek.txt")" \
    "$(figure working_set_kib "$work/floor.txt")"
row "private bytes after 10 s (KiB)" "$(figure private_kib "$work/tovrek.txt")" \
    "$(figure private_kib "$work/floor.txt")"
row "  host: resident, VmRSS (KiB)" "$(figure host_rss_kib "$work/tovrek.txt")" \
    "$(figure host_rss_kib "$work/floor.txt")"
row "  host: private resident, RssAnon (KiB)" "$(figure host_anon_kib "$work/tovrek.txt")" \
    "$(figure host_anon_kib "$work/floor.txt")"
row "  host: private resident, window hidden (KiB)" "$(figure host_hidden_anon_kib "$work/tovrek.txt")" \
    "$(figure host_hidden_anon_kib "$work/floor.txt")"
row "CPU time over ${idle} s idle (ms)" "$(figure idle_cpu_ms "$work/tovrek.txt")" \
    "$(figure idle_cpu_ms "$work/floor.txt")"
row "  host: the process (ms)" "$(figure host_idle_cpu_ms "$work/tovrek.txt")" \
    "$(figure host_idle_cpu_ms "$work/floor.txt")"
row "  host: wineserver meanwhile (ms)" "$(figure server_idle_cpu_ms "$work/tovrek.txt")" \
    "$(figure server_idle_cpu_ms "$work/floor.txt")"
row "context switches over ${idle} s idle" "$(figure host_idle_switches "$work/tovrek.txt")" \
    "$(figure host_idle_switches "$work/floor.txt")"
row "  wineserver's meanwhile" "$(figure server_idle_switches "$work/tovrek.txt")" \
    "$(figure server_idle_switches "$work/floor.txt")"
row "exe size, $(basename "$build") (KiB)" "$(kib "$build/Tovrek2010.exe")" "$(kib "$build/floor_window.exe")"
if [ -f build/win32/Tovrek2010.exe ]; then
  row "exe size, 32-bit shipped (KiB)" "$(kib build/win32/Tovrek2010.exe)" "$(kib build/win32/floor_window.exe)"
fi
echo "Under Wine 8 the Win32 calls give another process's private bytes as 0 and its CPU time as 0 or nearly;"
echo "the host rows are the Linux process's own figures."
echo "starts (ms): Tovrek2010 $(runs "$work/tovrek.txt"); floor $(runs "$work/floor.txt")"

breakdown() {  # breakdown NAME STEPS MEMORY
  echo
  echo "$1: the steps of the start (ms since the process was created, median of 7 starts; private memory from"
  echo "one more start, the host's anonymous KiB after the step)"
  printf '%-22s %10s %10s %12s %10s\n' step "ended at" took "memory" added
  awk 'NR == FNR { memory[$1] = $2; next }
       { key = $2 " " $3; values[key] = values[key] " " $4; if (!($2 in name)) { name[$2] = $3; if ($2 > last) last = $2 } }
       END {
         previous = 0; previousMemory = ""
         for (i = 1; i <= last; i++) {
           n = split(substr(values[i " " name[i]], 2), v, " ")
           for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (v[b] < v[a]) { t = v[a]; v[a] = v[b]; v[b] = t }
           median = v[int((n + 1) / 2)]
           m = (name[i] in memory) ? memory[name[i]] : "-"
           added = (m != "-" && previousMemory != "") ? sprintf("%+d", m - previousMemory) : "-"
           printf "%-22s %10.1f %10.1f %12s %10s\n", name[i], median, median - previous, m, added
           previous = median
           if (m != "-") previousMemory = m
         }
       }' "$3" "$2"
}
breakdown Tovrek2010 "$work/tovrek-steps.txt" "$work/tovrek-memory.txt"
breakdown floor "$work/floor-steps.txt" "$work/floor-memory.txt"

last_kib() { awk 'END { print $2 }' "$1"; }
echo
echo "Where the private memory goes (host anonymous KiB once the window has painted): a bare window with the"
echo "program's manifest, the pieces the program cannot do without added in turn, then the program"
attribution_row() { printf '%-52s %10s %10s\n' "$1" "$2" "$3"; }
attribution_row "window" "KiB" "added"
previous=""
for part in "0:bare window" "1:+ common controls (themed), one button" "2:+ shell, tray icon" \
            "3:+ the program's texts in its eight fonts"; do
  kib="$(last_kib "$work/parts-${part%%:*}.txt")"
  attribution_row "${part#*:}" "$kib" "$([ -n "$previous" ] && echo "+$((kib - previous))" || echo -)"
  previous="$kib"
done
program="$(last_kib "$work/tovrek-memory.txt")"
attribution_row "Tovrek2010" "$program" "+$((program - previous))"
echo "(the program's own part includes the pieces of backdrop its labels keep, 32-bit pixels at their sizes; the"
echo "drawn backdrops of the main window and the clock panel live only a second or two after a paint)"
