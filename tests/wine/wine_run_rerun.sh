#!/usr/bin/env bash
# The Wine runner's one rerun (cmake/wine-run.sh.in), with a program of cmd's (rerun_probe.cmd beside this
# script) that counts its runs: a program that ends with an error before printing anything, as when Wine ends
# it before it starts, is run once more and once only, and the rerun is told in its output and in the reruns
# log; a program that printed something and failed, as a test whose assertion failed, is never run again.
# Prints one PASS or FAIL line per check; exits 0 when all passed.
#
# Usage: wine_run_rerun.sh <wine-run.sh>
set -u
wine_run="$1"
probe="$(cd "$(dirname "$0")" && pwd)/rerun_probe.cmd"
work="$(mktemp -d "${TMPDIR:-/tmp}/tovrek-rerun.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The deliberate reruns go to a log of their own, not the build's.
export TOVREK_RERUNS_LOG="$work/reruns.log"
note="wine-run: the program ended (3) before printing anything; running it once more"

failures=0
check() {  # check <0|1> <what>
  if [ "$1" = 1 ]; then echo "PASS: $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# run <mode>: runs the probe through the runner; sets output, status, runs and logged (the log's new lines).
run() {
  local folder="$work/$1" before
  mkdir -p "$folder"
  before="$(wc -l <"$TOVREK_RERUNS_LOG" 2>/dev/null || echo 0)"
  output="$("$wine_run" cmd /c "$(windows_path "$probe")" "$(windows_path "$folder")" "$1")"
  status=$?
  output="${output//$'\r'/}"  # cmd ends its lines with CR LF
  runs="$(wc -l <"$folder/runs.txt" 2>/dev/null || echo 0)"
  logged="$(tail -n +"$((before + 1))" "$TOVREK_RERUNS_LOG" 2>/dev/null)"
  echo "-- $1: ended ($status) after $runs run(s); its output:"
  echo "$output"
}

run silent-once
check "$([ "$runs" = 2 ] && echo 1)" "a program that ended before printing anything ran once more"
check "$([ "$status" = 0 ] && echo 1)" "the second run's result is the result (0)"
check "$([ "$output" = "$note"$'\n'"printed on the second run" ] && echo 1)" \
  "the output tells of the rerun, then holds the second run's line"
check "$([ "$(grep -c . <<<"$logged")" = 1 ] && grep -q "silent-once: ended (3) before printing anything; run once more, it ended (0)$" <<<"$logged" && echo 1)" \
  "the reruns log has one line naming the program and both results"

run silent
check "$([ "$runs" = 2 ] && echo 1)" "a program that ended silently twice ran twice, not more"
check "$([ "$status" = 3 ] && echo 1)" "its result is the second run's (3)"
check "$([ "$output" = "$note" ] && echo 1)" "the output tells of the rerun"
check "$(grep -q "silent: ended (3) before printing anything; run once more, it ended (3)$" <<<"$logged" && echo 1)" \
  "the reruns log has its line"

run fails
check "$([ "$runs" = 1 ] && echo 1)" "a program that printed and failed ran once"
check "$([ "$status" = 1 ] && echo 1)" "its result stands (1)"
check "$([ "$output" = "an assertion failed" ] && echo 1)" "its output is its own, with no rerun told"
check "$([ -z "$logged" ] && echo 1)" "the reruns log has nothing new"

[ "$failures" -eq 0 ]
