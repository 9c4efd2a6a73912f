# Sourced by the end-to-end runs that need a Wine prefix of their own (a power action ends the session of its
# prefix): tovrek_throwaway_prefix NAME sets $work (a fresh folder, removed on exit with everything in it) and
# $prefix inside it, and points Wine there. The caller makes the prefix with scripts/wine-prefix.sh.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-loader.sh"

tovrek_throwaway_prefix() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/tovrek-$1.XXXXXX")"
  prefix="$work/prefix"
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  trap tovrek_remove_throwaway_prefix EXIT
}

tovrek_remove_throwaway_prefix() {
  # Only this prefix's server: WINEPREFIX names it.
  wineserver -k >/dev/null 2>&1 </dev/null || true
  wineserver -w >/dev/null 2>&1 </dev/null || true
  rm -rf "$work"
}
