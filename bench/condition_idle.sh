#!/usr/bin/env bash
# What a task waiting for a condition costs while it waits, under Wine: the program's idle CPU time and wake-ups
# (context switches of all its threads, each one a wake-up) over the same time with no task, and with each kind
# of condition armed in turn:
#   none                         the program idle in the tray (the floor)
#   /idle 1440                   the last input read once a second
#   /afterexit <helper>          a long-running helper program's end, waited on through its handle (no timer)
#   /netidle 1 /for 1440         the traffic counters read once a second
#   /cpuidle 1 /for 1440         the processors' times read once a second
# each with a shutdown that never comes in the time measured, and the wineserver's CPU time and switches
# meanwhile (a call into the server is work there too). The figures are the host's (/proc), as in bench/startup.sh:
# under Wine GetProcessTimes reads 0 or nearly for another process. The goal is the floor's noise: at most
# 0.01 s more CPU time per 30 s with a condition armed. Figures only; nothing is asserted.
#
# Usage: bench/condition_idle.sh [SECONDS] [win64|win32]    (30 s each, the x86_64 exe by default)
# Nothing is built here: build the preset's Tovrek2010 first. Runs on $DISPLAY, or on its own Xvfb without one, in
# a Wine prefix of its own under the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${1:-30}"
preset="${2:-win64}"
build="$root/build/$preset"
[ -f "$build/Tovrek2010.exe" ] || { echo "missing $build/Tovrek2010.exe: build the preset $preset first" >&2; exit 1; }

source scripts/wine-session.sh
prefix="$build/bench-conditions-prefix"
tovrek_begin_wine_session "$prefix" warm
work="$(mktemp -d /tmp/tovrek-conditions.XXXXXX)"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
  tovrek_end_wine_session
}
trap cleanup EXIT
cp "$build/Tovrek2010.exe" "$build/backpicture.jpg" "$work/"
helper="tovrek_bench_helper.exe"
cp "$prefix/drive_c/windows/system32/ping.exe" "$work/$helper"
source bench/host_processes.sh
command() { (cd "$work" && wine Tovrek2010.exe "$@" /utf8 </dev/null 2>/dev/null | tr -d '\r') || true; }

echo "starting the program in the tray" >&2
(cd "$work" && wine "$(windows_path "$work/Tovrek2010.exe")" /hide </dev/null >/dev/null 2>&1 &)
for _ in $(seq 1 600); do
  [ "$(command /status)" = "没有正在执行的任务" ] && break
  sleep 0.5
done
program="$(linux_pid_of "$(windows_path "$work/Tovrek2010.exe") /hide")" || { echo "the program did not start" >&2; exit 1; }
(cd "$work" && wine "$helper" -n 100000 127.0.0.1 </dev/null >/dev/null 2>&1 &)
sleep 2
server="$(server_pid)" || { echo "no wineserver found for $prefix" >&2; exit 1; }

cases=("none|" "idle|/shutdown /idle 1440" "afterexit|/shutdown /afterexit $helper"
       "netidle|/shutdown /netidle 1 /for 1440" "cpuidle|/shutdown /cpuidle 1 /for 1440")
printf '%s exe, %s s each\n' "$preset" "$seconds"
printf '%-10s %14s %10s %14s %10s  %s\n' case "cpu ms" switches "server cpu ms" "server sw" status
for entry in "${cases[@]}"; do
  name="${entry%%|*}"
  line="${entry#*|}"
  # shellcheck disable=SC2086
  [ -n "$line" ] && command $line >/dev/null
  sleep 3
  status="$(command /status)"
  cpu0="$(cpu_ms "$program")" sw0="$(switches "$program")" srv0="$(cpu_ms "$server")" srvsw0="$(switches "$server")"
  sleep "$seconds"
  cpu1="$(cpu_ms "$program")" sw1="$(switches "$program")" srv1="$(cpu_ms "$server")" srvsw1="$(switches "$server")"
  awk -v n="$name" -v a="$cpu0" -v b="$cpu1" -v s="$((sw1 - sw0))" -v c="$srv0" -v d="$srv1" \
      -v t="$((srvsw1 - srvsw0))" -v st="$status" \
      'BEGIN { printf "%-10s %14.1f %10d %14.1f %10d  %s\n", n, b - a, s, d - c, t, st }'
  [ -n "$line" ] && command /cancel >/dev/null
done
