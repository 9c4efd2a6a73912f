#!/usr/bin/env bash
# The release end to end: scripts/release.sh runs; its archive holds exactly the files it should, each as it
# should be (tests/release/check_release.py: the exes, the guide, the sums, the manifests); each exe starts
# under Wine from the folder the archive was unpacked into and shows its main window; and a second build of the
# same commit, from nothing in another folder, gives the same bytes.
#
# Usage: release_test.sh <wine-run.sh> <unpacked_start_e2e.exe> <work folder>   (needs DISPLAY)
#
# The first run builds in build/release, as scripts/release.sh does by default, so that it reuses an earlier
# run's build; the second builds in a folder of its own under the work folder, removed afterwards. Only the exe
# targets are built (TOVREK_JOBS sets the jobs). Prints one PASS or FAIL line per check; exits 0 when all passed.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
run="$1"
driver="$2"
work="$3"

failures=0
check() {  # check <0|1> <what>
  if [ "$1" = 1 ]; then echo "PASS: $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}
passed() { [ "$1" = 0 ] && echo 1 || echo 0; }

rm -rf "$work"
mkdir -p "$work/unpacked"

version="$(sed -n 's/^project(Tovrek2010 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
archive="Tovrek2010-$version.zip"
commit="$(git -C "$root" rev-parse HEAD)"
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] || commit="$commit-modified"
epoch="$(git -C "$root" log -1 --format=%ct HEAD)"

started=$SECONDS
"$root/scripts/release.sh" --out "$work/first" >"$work/first.log" 2>&1
status=$?
grep '^release:' "$work/first.log"
check "$(passed $status)" "scripts/release.sh ran (exit status $status, $((SECONDS - started)) s)"
if [ "$status" != 0 ]; then
  tail -n 40 "$work/first.log"
  echo "FAIL: release ($failures failed checks)"
  exit 1
fi

# Unpacked by another tool than the one that wrote it.
(cd "$work/unpacked" && unzip -q "$work/first/$archive")
check "$(passed $?)" "unzip unpacked $archive"
python3 "$root/tests/release/check_release.py" "$work/first" "$work/unpacked" "$version" "$commit" "$epoch"
check "$(passed $?)" "the archive, the exes, the guide, the sums and the manifests"

# The same commit again, built from nothing elsewhere.
started=$SECONDS
"$root/scripts/release.sh" --build-root "$work/again" --out "$work/second" >"$work/second.log" 2>&1
status=$?
check "$(passed $status)" "a second scripts/release.sh, from nothing in another folder, ran (exit status $status, $((SECONDS - started)) s)"
cmp "$work/first/$archive" "$work/second/$archive"
check "$(passed $?)" "the second build gives the same archive bytes"
cmp "$work/first/$archive.sha256" "$work/second/$archive.sha256"
check "$(passed $?)" "and the same $archive.sha256"
diff -r "$work/first/winget" "$work/second/winget" && diff -r "$work/first/scoop" "$work/second/scoop"
check "$(passed $?)" "and the same manifests"
rm -rf "$work/again"

# Each exe from the unpacked folder, under Wine.
"$run" "$driver" "$work/unpacked" Tovrek2010.exe Tovrek2010-x64.exe
check "$(passed $?)" "each exe starts from the unpacked folder and shows its main window"

if [ "$failures" = 0 ]; then
  echo "PASS: release"
  exit 0
fi
echo "FAIL: release ($failures failed checks)"
exit 1
