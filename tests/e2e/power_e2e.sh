#!/usr/bin/env bash
# End-to-end check of a scheduled power action with the program's real power call (ExitWindowsEx, forced
# power-off). Under Wine that call ends the session of one prefix only: every process of that prefix
# ends, nothing else. So this runs in a new throwaway prefix of its own, never the build's.
#
# Usage: power_e2e.sh <Tovrek2010.exe> <power_e2e.exe>      (needs DISPLAY, as the other Wine tests)
#
# power_e2e.exe arms "关闭计算机" six seconds ahead and exits. A bystander (notepad) runs in the same prefix.
# The program's Linux process must still be alive 3 s after arming and be gone, with the bystander, within
# 25 s. Prints one PASS or FAIL line per check; exits 0 when all passed.
set -u
exe="$(realpath "$1")"
driver="$(realpath "$2")"

failures=0
check() {  # check <0|1> <what>
  if [ "$1" = 1 ]; then echo "PASS: $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

source "$(dirname "$0")/throwaway_prefix.sh"
tovrek_throwaway_prefix power-e2e

# The Linux processes of this prefix whose command line names a program ($1).
prefix_pids() {
  local dir pid
  for dir in /proc/[0-9]*; do
    pid="${dir#/proc/}"
    [ "$pid" = "$$" ] && continue
    grep -qzxF "WINEPREFIX=$prefix" "$dir/environ" 2>/dev/null || continue
    grep -qziF "$1" "$dir/cmdline" 2>/dev/null || continue
    echo "$pid"
  done
}
alive() {  # alive <pid list>: any of them still running (zombies count as gone)
  local pid state
  for pid in $1; do
    state="$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$pid/status" 2>/dev/null)"
    [ -n "$state" ] && [ "$state" != Z ] && return 0
  done
  return 1
}

# A new prefix of its own (about 12 s): a copy of the build's prefix, taken while other tests use it,
# could catch its registry half written.
"$(dirname "$0")/../../scripts/wine-prefix.sh" "$prefix"
check "$([ -f "$prefix/system.reg" ] && echo 1 || echo 0)" "throwaway prefix ready at $prefix"

# A persistent server, with Wine's helpers kept off ctest's pipes.
wineserver -p60 </dev/null >/dev/null 2>&1
wine64 wineboot </dev/null >/dev/null 2>&1
wine64 notepad </dev/null >/dev/null 2>&1 &
bystander=""
for _ in $(seq 1 100); do
  bystander="$(prefix_pids notepad.exe)"
  [ -n "$bystander" ] && break
  sleep 0.1
done
check "$([ -n "$bystander" ] && echo 1 || echo 0)" "bystander notepad runs in the prefix (pid ${bystander:-none})"

# The driver's output goes to a file: the program it leaves running must hold no pipe of ours.
"$(tovrek_wine_for "$driver")" "$driver" "$exe" >"$work/driver.log" 2>&1 </dev/null
driver_status=$?
armed_ms=$(($(date +%s%N) / 1000000))
cat "$work/driver.log"
check "$([ "$driver_status" = 0 ] && echo 1 || echo 0)" "driver armed the power action (exit status $driver_status)"
[ "$driver_status" = 0 ] || exit 1

program="$(prefix_pids "tovrek power e2e")"  # the folder the driver made for it
check "$([ -n "$program" ] && alive "$program" && echo 1 || echo 0)" \
  "program's Linux process found after the driver left (pid ${program:-none})"
[ -n "$program" ] || exit 1

# Due 6 s after "执行": alive 3 s after it, gone within 25 s.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
while [ $(($(now_ms) - armed_ms)) -lt 3000 ]; do sleep 0.1; done
check "$(alive "$program" && echo 1 || echo 0)" "program still running 3 s after arming"
while alive "$program" && [ $(($(now_ms) - armed_ms)) -lt 25000 ]; do sleep 0.1; done
ended_ms=$(($(now_ms) - armed_ms))
if alive "$program"; then
  check 0 "program ended by its power-off within 25 s of arming (still running)"
else
  check 1 "program ended by its power-off, $((ended_ms / 1000)).$((ended_ms % 1000 / 100)) s after arming"
fi
for _ in $(seq 1 50); do
  alive "$bystander" || break
  sleep 0.1
done
check "$(alive "$bystander" && echo 0 || echo 1)" "bystander in the same prefix ended too: the session ended"

if [ "$failures" = 0 ]; then
  echo "PASS: power action end to end"
  exit 0
fi
echo "FAIL: power action end to end ($failures failed checks)"
exit 1
