# Sourced by the benchmarks that measure the real exe under Wine: the host's view of its processes. Under Wine 8,
# GetProcessMemoryInfo's private bytes read 0 and GetProcessTimes 0 or nearly for another process, so the
# private (anonymous) memory, the CPU time and the wake-ups are read from /proc, the wineserver's too.
clock_ticks="$(getconf CLK_TCK)"
windows_path() { local p="${1//\//\\}"; printf 'Z:%s' "$p"; }
linux_pid_of() {  # the Linux process whose command line holds $1
  local p
  for p in /proc/[0-9]*; do
    case "$({ tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null)" in
      *"$1"*) echo "${p#/proc/}"; return 0 ;;
    esac
  done
  return 1
}
server_pid() {  # the wineserver of $prefix works in server-<device>-<inode> of the prefix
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
anon_kib() { awk '$1 == "Anonymous:" { print $2 }' "/proc/$1/smaps_rollup"; }
