#!/usr/bin/env bash
# The settings of an exe whose folder cannot be written: the Win32 tests of the rule that picks the file, then
# the real exe started from such a folder (tests/e2e/unwritable_folder_e2e_win.cpp).
#
# Usage: unwritable_folder.sh <wine-run.sh> <wine_tests.exe> <unwritable_folder_e2e.exe> <Tovrek2010.exe>
#
# Wine run by root creates files whatever a folder's attributes or Unix permissions say, so the folder is made
# immutable (chattr +i) when run as root, and read-only for its owner otherwise. Before the tests run, the
# script checks that the system really refuses a new file in it. It holds "empty" (the exe alone) and
# "with-file" (the exe and a 配置.ini). Prints one PASS or FAIL line per step; exits 0 when all passed.
set -u
wine_run="$1"
tests="$2"
e2e="$3"
exe="$4"

failures=0
check() {  # check <0|1> <what>
  if [ "$1" = 1 ]; then echo "PASS: $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

work="$(mktemp -d "${TMPDIR:-/tmp}/tovrek unwritable.XXXXXX")"
locked="$work/locked"
folders=("$locked/empty" "$locked/with-file")
unlock() {
  if [ "$(id -u)" -eq 0 ]; then chattr -i "${folders[@]}" 2>/dev/null; fi
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap unlock EXIT

mkdir -p "${folders[@]}"
for folder in "${folders[@]}"; do cp "$exe" "$folder/Tovrek2010.exe"; done
printf '[ShtuTime]\r\nDtHh=7\r\nDtMm=5\r\nDtSs=0\r\nTxtMm=45\r\n[TimeStyle]\r\nOpt1=True\r\nOpt2=False\r\n' \
  >"$locked/with-file/配置.ini"
if [ "$(id -u)" -eq 0 ]; then
  chattr +i "${folders[@]}"
else
  chmod a-w "${folders[@]}"
fi
refused=1
for folder in "${folders[@]}"; do
  if touch "$folder/probe" 2>/dev/null; then refused=0; rm -f "$folder/probe"; fi
done
check "$refused" "the system refuses a new file in $locked/*"
[ "$refused" = 1 ] || exit 1

# The rule, in the Win32 tests (the settings file and the task history beside it): they skip unless told where the
# folder is (Wine's drive Z: is the root).
out="$(TOVREK_UNWRITABLE_FOLDER="Z:${locked//\//\\}" "$wine_run" "$tests" --gtest_filter='UnwritableExeFolderTest.*:UnwritableHistoryFolderTest.*' 2>&1)"
status=$?
echo "$out"
ran=0
if [ "$status" = 0 ] && grep -q '^\[  PASSED  \] 2 tests' <<<"$out" && ! grep -q 'SKIPPED' <<<"$out"; then ran=1; fi
check "$ran" "the Win32 tests of the rule ran in the folder and passed"

# The real exe.
"$wine_run" "$e2e" "$locked"
check "$([ $? = 0 ] && echo 1 || echo 0)" "the real exe keeps its settings with the user"

if [ "$failures" = 0 ]; then
  echo "PASS: unwritable exe folder"
  exit 0
fi
echo "FAIL: unwritable exe folder ($failures failed checks)"
exit 1
