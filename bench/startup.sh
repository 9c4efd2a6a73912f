#!/usr/bin/env bash
# Start-up benchmark under Wine: Tovrek2010.exe against two floors built the same way, for each exe (the x86_64
# one of build/win64 and the shipped 32-bit one of build/win32):
#   - the toolkit floor (toolkit_floor.exe): what the main window cannot look as it does without, and nothing of
#     the program's own: the program's manifest (common controls 6), the command column's seven themed push
#     buttons, the clock panel's labels in the program's eight fonts, a one-second timer and a tray icon;
#   - the bare window (floor_window.exe): the smallest Win32 program that shows a window of the main window's size.
# For each of the three it measures
#   - the time from CreateProcess to the main window shown: the median of 9 starts (--starts), the three programs
#     alternating in one Wine prefix with a warm wineserver;
#   - working set and private memory 10 s after one more start (GetProcessMemoryInfo, and /proc on the host), and
#     the private memory again once the window is hidden, as in the tray;
#   - CPU time and context switches while idle over the 30 s after that (10 s with --quick);
# and prints them side by side with the goals' ratios: the start as a multiple of the toolkit floor's (goal at
# most 1.2x) and the private memory as the toolkit floor's plus so much (goal at most 1 MiB more), and the exe sizes.
# Then the breakdown of each start: when each step ended (the programs note it themselves when
# TOVREK_STARTUP_TRACE names a file; median over the timed starts), and the private memory after each step (one
# more start that waits at each step until this script has read the host process's anonymous memory), the
# program's steps set against the toolkit floor's of the same name; and where the private memory goes: a bare
# window with the program's manifest (memory_parts.exe) with the common controls, the tray icon and the program's
# fonts added in turn, then the toolkit floor, then the program.
#
# Usage: bench/startup.sh [--quick] [--starts N] [--no-32] [BUILD_DIR...]
# BUILD_DIR defaults to build/win64, followed by build/win32 when its Tovrek2010.exe is built (not with --no-32).
# Nothing is built here: build the targets Tovrek2010, toolkit_floor, floor_window and memory_parts in each
# BUILD_DIR, and measure_startup in build/win64 (its 64-bit probe drives the exes of both kinds):
# `cmake --build --preset win64`, `cmake --build --preset win32`. Runs on $DISPLAY, or on its own Xvfb without one,
# in a Wine prefix of its own under each BUILD_DIR. Where the kernel runs no 32-bit code, the 32-bit exes run under
# emulation: each start takes over a minute, about an hour for the whole 32-bit part.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

idle=30
starts=9
with32=yes
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) idle=10 ;;
    --starts) starts="$2"; shift ;;
    --no-32) with32=no ;;
    -h|--help) sed -n '2,29p' "$0"; exit 0 ;;
    *) builds+=("$1") ;;
  esac
  shift
done
if [ ${#builds[@]} -eq 0 ]; then
  builds=(build/win64)
  [ "$with32" = yes ] && [ -f build/win32/Tovrek2010.exe ] && builds+=(build/win32)
fi
probe="$root/build/win64/measure_startup.exe"
[ -f "$probe" ] || { echo "missing $probe: build the target measure_startup of build/win64 first" >&2; exit 1; }
for build in "${builds[@]}"; do
  for exe in Tovrek2010.exe toolkit_floor.exe floor_window.exe memory_parts.exe; do
    if [ ! -f "$build/$exe" ]; then
      echo "missing $build/$exe: build the targets Tovrek2010, toolkit_floor, floor_window and memory_parts first" >&2
      exit 1
    fi
  done
done

source scripts/wine-session.sh
# A window shows within this many seconds, or the run fails (an emulated 32-bit start takes over a minute).
show_timeout=300
source bench/host_processes.sh
host_pid() { linux_pid_of "$(windows_path "$work/$1")"; }  # the Wine process started from $work/EXE

# The three programs: file, window class, name in the tables and the file stem of their figures.
programs=("Tovrek2010.exe Tovrek2010.FrmMain Tovrek2010 tovrek" "toolkit_floor.exe Tovrek2010.ToolkitFloor toolkit toolkit"
          "floor_window.exe Tovrek2010.Floor bare floor")

time_starts() {  # the timed starts, alternating; one figures file per program, and the step traces of each start
  local args=() entry p run
  for entry in "${programs[@]}"; do
    set -- $entry
    args+=("$work/$1" "$2")
  done
  echo "timing $starts starts of each program, alternating" >&2
  mkdir -p "$work/traces"
  if ! wine64 "$probe" --runs "$starts" --timeout "$show_timeout" --trace "$work/traces" "${args[@]}" \
      </dev/null >"$work/starts.raw" 2>"$work/starts.err"; then
    echo "measure_startup failed:" >&2
    cat "$work/starts.err" >&2
    exit 1
  fi
  p=0
  for entry in "${programs[@]}"; do
    set -- $entry
    p=$((p + 1))
    tr -d '\r' <"$work/starts.raw" | awk -v p="$p" '$2 == p { $2 = ""; sub(/  /, " "); print }' >"$work/$4.txt"
    : >"$work/$4-steps.txt"
    for run in $(seq 1 "$starts"); do
      [ -f "$work/traces/trace-$p-$run.txt" ] || { echo "start $run of $1 wrote no trace" >&2; exit 1; }
      tr -d '\r' <"$work/traces/trace-$p-$run.txt" | awk -v run="$run" '{ print run, NR, $1, $2 }' >>"$work/$4-steps.txt"
    done
  done
}

measure_kept() {  # measure_kept EXE WINDOW_CLASS OUT: memory after 10 s, idle CPU and wake-ups, memory hidden
  local out="$3" helper pid server cpu0 srv0 sw0 srvsw0 rss anon
  echo "measuring $1 kept (10 s settle, ${idle} s idle)" >&2
  wine64 "$probe" --kept --settle 10 --idle "$idle" --timeout "$show_timeout" "$work/$1" "$2" \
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
  } >>"$out"
  until grep -q '^hidden' "$out.raw" 2>/dev/null || ! kill -0 "$helper" 2>/dev/null; do sleep 0.1; done
  echo "host_hidden_anon_kib $(status_kib "$pid" RssAnon)" >>"$out"
  wait "$helper"
}

memory_steps() {  # memory_steps EXE OUT [ARG...]: "step KiB", the host's anonymous memory after each step of a start
  local exe="$1" out="$2" handshake="$work/step.txt" trace="$work/trace.txt" launcher pid="" step
  shift 2
  echo "reading the memory after each step of $exe $*" >&2
  rm -f "$handshake" "$trace"
  : >"$out"
  # Started by its Windows path, under which host_pid finds the Wine process (a child of the launching shell).
  TOVREK_STARTUP_TRACE="$(windows_path "$trace")" TOVREK_STARTUP_HANDSHAKE="$(windows_path "$handshake")" \
    "$(tovrek_wine_for "$work/$exe")" "$(windows_path "$work/$exe")" "$@" </dev/null >/dev/null 2>&1 &
  launcher=$!
  until [ -f "$trace" ]; do
    if [ -f "$handshake" ]; then
      [ -n "$pid" ] || pid="$(host_pid "$exe")" || { echo "no host process found for $exe" >&2; exit 1; }
      step="$(cat "$handshake")"
      echo "$step $(anon_kib "$pid")" >>"$out"
      rm -f "$handshake"
    elif ! kill -0 "$launcher" 2>/dev/null; then
      echo "$exe ended during its start" >&2
      exit 1
    fi
    sleep 0.001
  done
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
  # Gone before the next start, which host_pid must not mistake for this one.
  for _ in $(seq 1 100); do [ -n "$pid" ] && [ -e "/proc/$pid" ] || break; sleep 0.05; done
}

figure() { awk -v name="$1" '$1 == name { print $2 }' "$2"; }
runs() { awk '$1 == "startup_ms_runs" { $1 = ""; print substr($0, 2) }' "$1"; }
kib() { if [ -f "$1" ]; then awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1024 }'; else echo "-"; fi; }
# The program against each floor: "times" as a multiple ("1.43x"), "more" as a difference in MiB ("+1.46 MiB").
against() {  # against KIND PROGRAM FLOOR
  awk -v kind="$1" -v a="$2" -v b="$3" 'BEGIN {
    if (a !~ /^[0-9.]+$/ || b !~ /^[0-9.]+$/) { print "-"; exit }
    if (kind == "times") { if (b > 0) printf "%.2fx", a / b; else print "-" }
    else printf "%+.2f MiB", (a - b) / 1024 }'
}
row() {  # row KIND LABEL PROGRAM TOOLKIT_FLOOR BARE_WINDOW
  printf '%-46s %11s %11s %11s %14s %14s\n' "$2" "$3" "$4" "$5" "$(against "$1" "$3" "$4")" "$(against "$1" "$3" "$5")"
}
figures_row() {  # figures_row KIND LABEL FIGURE
  row "$1" "$2" "$(figure "$3" "$work/tovrek.txt")" "$(figure "$3" "$work/toolkit.txt")" "$(figure "$3" "$work/floor.txt")"
}

step_medians() {  # step_medians STEPS MEMORY: "name median took KiB added" per step, in the program's order
  awk 'FILENAME == ARGV[1] { memory[$1] = $2; next }
       { key = $2 " " $3; values[key] = values[key] " " $4; if (!($2 in name)) { name[$2] = $3; if ($2 > last) last = $2 } }
       END {
         previous = 0; previousMemory = ""
         for (i = 1; i <= last; i++) {
           n = split(substr(values[i " " name[i]], 2), v, " ")
           for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (v[b] < v[a]) { t = v[a]; v[a] = v[b]; v[b] = t }
           median = v[int((n + 1) / 2)]
           m = (name[i] in memory) ? memory[name[i]] : "-"
           added = (m != "-" && previousMemory != "") ? sprintf("%+d", m - previousMemory) : "-"
           printf "%s %.1f %.1f %s %s\n", name[i], median, median - previous, m, added
           previous = median
           if (m != "-") previousMemory = m
         }
       }' "$2" "$1"
}

breakdown() {  # breakdown NAME STEPS MEMORY
  echo
  echo "$1: the steps of the start (ms since the process was created, median of $starts starts; private memory from"
  echo "one more start, the host's anonymous KiB after the step)"
  printf '%-22s %10s %10s %12s %10s\n' step "ended at" took "memory" added
  step_medians "$2" "$3" | awk '{ printf "%-22s %10.1f %10.1f %12s %10s\n", $1, $2, $3, $4, $5 }'
}

against_floor_by_step() {  # the program's steps, with the toolkit floor's step of the same name beside each
  echo
  echo "Tovrek2010 against the toolkit floor, step by step (ms since the process was created, median of $starts starts;"
  echo "the host's anonymous KiB after the step; a step the floor does not have shows -)"
  printf '%-20s %9s %8s %9s %8s %9s %8s %9s %8s\n' step "ended at" took "floor at" took KiB added "floor KiB" added
  step_medians "$work/toolkit-steps.txt" "$work/toolkit-memory.txt" >"$work/toolkit-by-step.txt"
  step_medians "$work/tovrek-steps.txt" "$work/tovrek-memory.txt" |
    awk 'FILENAME == ARGV[1] { at[$1] = $2; took[$1] = $3; kib[$1] = $4; added[$1] = $5; next }
         { f = ($1 in at)
           printf "%-20s %9.1f %8.1f %9s %8s %9s %8s %9s %8s\n", $1, $2, $3, f ? at[$1] : "-", f ? took[$1] : "-",
                  $4, $5, f ? kib[$1] : "-", f ? added[$1] : "-" }' "$work/toolkit-by-step.txt" -
}

report() {  # the figures of one exe
  local name="$1" entry
  echo
  echo "== $name: $(basename "$build") ($kind_of_exe), under $(wine64 --version 2>/dev/null), DISPLAY=$DISPLAY"
  echo "   $starts starts of each, the three alternating in one prefix; memory 10 s after the window showed; idle ${idle} s"
  printf '%-46s %11s %11s %11s %14s %14s\n' figure Tovrek2010 toolkit bare "vs toolkit" "vs bare"
  figures_row times "start-up to window shown, median (ms)" startup_ms_median
  figures_row times "  fastest start (ms)" startup_ms_min
  figures_row times "  slowest start (ms)" startup_ms_max
  figures_row more "working set after 10 s (KiB)" working_set_kib
  figures_row more "private bytes after 10 s (KiB)" private_kib
  figures_row more "  host: resident, VmRSS (KiB)" host_rss_kib
  figures_row more "  host: private resident, RssAnon (KiB)" host_anon_kib
  figures_row more "  host: private resident, window hidden (KiB)" host_hidden_anon_kib
  figures_row times "CPU time over ${idle} s idle (ms)" idle_cpu_ms
  figures_row times "  host: the process (ms)" host_idle_cpu_ms
  figures_row times "  host: wineserver meanwhile (ms)" server_idle_cpu_ms
  figures_row times "context switches over ${idle} s idle" host_idle_switches
  figures_row times "  wineserver's meanwhile" server_idle_switches
  row more "exe size (KiB)" "$(kib "$build/Tovrek2010.exe")" "$(kib "$build/toolkit_floor.exe")" \
      "$(kib "$build/floor_window.exe")"
  echo "Under Wine 8 the Win32 calls give another process's private bytes as 0 and its CPU time as 0 or nearly;"
  echo "the host rows are the Linux process's own figures."
  for entry in "${programs[@]}"; do
    set -- $entry
    echo "starts of $3 (ms): $(runs "$work/$4.txt")"
  done
  goals "$name"
}

goals() {  # the goals against the toolkit floor, on one line (read again for the summary at the end)
  local line
  line="$(awk -v name="$1" \
      -v t="$(figure startup_ms_median "$work/tovrek.txt")" -v tf="$(figure startup_ms_median "$work/toolkit.txt")" \
      -v m="$(figure host_anon_kib "$work/tovrek.txt")" -v mf="$(figure host_anon_kib "$work/toolkit.txt")" \
      -v h="$(figure host_hidden_anon_kib "$work/tovrek.txt")" -v hf="$(figure host_hidden_anon_kib "$work/toolkit.txt")" \
      'function met(ok) { return ok ? "met" : "not met" }
       BEGIN {
         printf "%s: start %.2fx the toolkit floor (goal at most 1.20x: %s); private memory the floor %+.2f MiB shown, %+.2f MiB hidden (goal at most +1 MiB: %s, %s)",
           name, t / tf, met(t / tf <= 1.2), (m - mf) / 1024, (h - hf) / 1024, met(m - mf <= 1024), met(h - hf <= 1024)
       }')"
  echo "$line"
}

attribution() {
  local kib previous part program toolkit
  last_kib() { awk 'END { print $2 }' "$1"; }
  echo
  echo "Where the private memory goes (host anonymous KiB once the window has painted): a bare window with the"
  echo "program's manifest, the pieces the program cannot do without added in turn, the toolkit floor, the program"
  printf '%-52s %10s %10s\n' "window" "KiB" "added"
  previous=""
  for part in "0:bare window" "1:+ common controls (themed), one button" "2:+ shell, tray icon" \
              "3:+ the program's texts in its eight fonts"; do
    kib="$(last_kib "$work/parts-${part%%:*}.txt")"
    printf '%-52s %10s %10s\n' "${part#*:}" "$kib" "$([ -n "$previous" ] && echo "$((kib - previous))" || echo -)"
    previous="$kib"
  done
  toolkit="$(last_kib "$work/toolkit-memory.txt")"
  printf '%-52s %10s %+10d\n' "toolkit floor (seven buttons, labels, timer)" "$toolkit" "$((toolkit - previous))"
  program="$(last_kib "$work/tovrek-memory.txt")"
  printf '%-52s %10s %+10d\n' "Tovrek2010" "$program" "$((program - toolkit))"
  echo "(the fonts' row draws one long text in each of the eight fonts, more glyphs than the windows show, so the"
  echo "toolkit floor, which shows the program's own texts, can come out below it; the program's own part includes the"
  echo "pieces of backdrop its labels keep, 32-bit pixels at their sizes, and the drawn backdrops of the main window"
  echo "and the clock panel, which live only a second or two after a paint)"
}

bench_build() {  # all the figures of the exes in $build
  local entry
  build="$(cd "$1" && pwd)"
  prefix="$build/bench-prefix"
  work="$build/startup-bench"
  if [ "$(tovrek_wine_for "$build/Tovrek2010.exe")" = wine ]; then kind_of_exe="i686, 32-bit"; else kind_of_exe="x86_64"; fi
  echo "== $build ($kind_of_exe)" >&2
  # A warm server: it stays up between the starts.
  tovrek_begin_wine_session "$prefix" warm
  # The program reads 配置.ini beside itself: the exes run from a fresh folder.
  rm -rf "$work"
  mkdir -p "$work"
  cp "$build/Tovrek2010.exe" "$build/toolkit_floor.exe" "$build/floor_window.exe" "$build/memory_parts.exe" "$work/"
  [ -f "$build/backpicture.jpg" ] && cp "$build/backpicture.jpg" "$work/"

  time_starts
  for entry in "${programs[@]}"; do
    set -- $entry
    measure_kept "$1" "$2" "$work/$4.txt"
  done
  for entry in "${programs[@]}"; do
    set -- $entry
    memory_steps "$1" "$work/$4-memory.txt"
  done
  # The pieces the program cannot do without, added in turn to a bare window that carries the program's manifest.
  memory_steps memory_parts.exe "$work/parts-0.txt"
  memory_steps memory_parts.exe "$work/parts-1.txt" --common-controls
  memory_steps memory_parts.exe "$work/parts-2.txt" --common-controls --tray
  memory_steps memory_parts.exe "$work/parts-3.txt" --common-controls --tray --fonts
  wineserver -k >/dev/null 2>&1 || true

  {
    report "Tovrek2010 $kind_of_exe"
    breakdown Tovrek2010 "$work/tovrek-steps.txt" "$work/tovrek-memory.txt"
    breakdown "toolkit floor" "$work/toolkit-steps.txt" "$work/toolkit-memory.txt"
    breakdown "bare window" "$work/floor-steps.txt" "$work/floor-memory.txt"
    against_floor_by_step
    attribution
  } >"$work/report.txt"
  cat "$work/report.txt"
}

summary=()
for build in "${builds[@]}"; do
  bench_build "$build"
  # the goal line of this exe, read back from its report
  summary+=("$(grep -m1 ': start .*x the toolkit floor' "$work/report.txt")")
done
if [ ${#summary[@]} -gt 1 ]; then
  echo
  echo "Goals against the toolkit floor:"
  printf '  %s\n' "${summary[@]}"
fi
