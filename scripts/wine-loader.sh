# Sourced by the scripts that run a Windows program under Wine.
#   wine64 ARGS...         runs the 64-bit loader (Debian keeps it in /usr/lib/wine, off the PATH);
#   tovrek_wine_for FILE   prints the loader for FILE: wine for a 32-bit exe, wine64 for a 64-bit one.
# The prefixes are 64-bit with Wine's 32-bit half. wine64 runs a 64-bit program (and the prefix's own system
# programs, such as wineboot and reg) at once; the 32-bit loader would first start itself, only to hand the
# program over to wine64, and where the kernel cannot run 32-bit code it starts under emulation (a minute).
wine64() {
  if [ -x /usr/lib/wine/wine64 ]; then
    WINELOADER="${WINELOADER:-/usr/lib/wine/wine64}" /usr/lib/wine/wine64 "$@"
  else
    command wine64 "$@"
  fi
}

tovrek_wine_for() {
  local pe machine
  pe="$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')"
  machine="$(od -An -tx2 -j$((${pe:-0} + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')"
  if [ "$machine" = 014c ]; then echo wine; else echo wine64; fi
}

# Where a 32-bit program runs under qemu's emulation (scripts/install-deps.sh registers it when the kernel runs
# no 32-bit code), the emulated processor is an older one without AVX: with the emulator's own default, code in
# Wine's 32-bit half that picks its instructions by the processor's features met "illegal instruction" (opening
# a file through the shell, the file dialog).
if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
  export QEMU_CPU="${QEMU_CPU:-coreduo}"
fi
