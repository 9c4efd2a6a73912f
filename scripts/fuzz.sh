#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs them one after another (never side by side), each for SECONDS (default 60), starting from its seed
# corpus in fuzz/corpus/<target> and the corpus earlier runs grew in build/fuzz/corpus/<target>.
# Prints each target's executions. Exits non-zero when any target reported a crash, a leak, undefined
# behaviour, a broken property or a time-out, after printing the report and the input that caused it.
# Installs what is missing first.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]     (targets: the fuzz/*_fuzz.cpp names without _fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

seconds="${1:-60}"
[ $# -gt 0 ] && shift
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

packages=(clang-14 libclang-rt-14-dev cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

build="$root/build/fuzz"
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j 2

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    targets+=("${name%_fuzz}")
  done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
summary=()
for target in "${targets[@]}"; do
  [ -x "$build/$target" ] || { echo "no fuzz target '$target'" >&2; exit 2; }
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus" "$findings" "$build/logs" "fuzz/corpus/$target"
  rm -f "$findings"/*
  echo "== $target: ${seconds}s"
  status=0
  # New inputs go to the first folder; the seeds in the repo are only read.
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  found=("$findings"/*)
  if [ "$status" -ne 0 ] || [ -e "${found[0]}" ]; then
    failed=1
    summary+=("$(printf '%-14s FAILED after %s executions (exit %s)' "$target" "${runs:-?}" "$status")")
    echo "---- report ($log)"
    grep -v -E '^(#[0-9]+|INFO:|MERGE|stat::)' "$log" | tail -n 60
    for input in "${found[@]}"; do
      [ -e "$input" ] || continue
      echo "---- input that caused it: $input ($(stat -c %s "$input") bytes)"
      hexdump -C "$input" | head -n 40
    done
  else
    summary+=("$(printf '%-14s %12s executions in %ss, corpus %s inputs' "$target" "${runs:-?}" "$seconds" \
      "$(find "$corpus" -type f | wc -l)")")
  fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
