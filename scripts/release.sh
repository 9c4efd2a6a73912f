#!/usr/bin/env bash
# Builds the release from this checkout: both exes, the Chinese guide and the package manifests, in
#   dist/Tovrek2010-<version>.zip          Tovrek2010.exe (the shipped 32-bit exe), Tovrek2010-x64.exe,
#                                          backpicture.jpg (the lock screen's stock picture, read beside the exe),
#                                          使用说明.txt and SHA256SUMS.txt
#   dist/Tovrek2010-<version>.zip.sha256   the archive's SHA-256, as sha256sum writes it
#   dist/winget/manifests/...              winget's manifests of the archive (packaging/winget, filled in)
#   dist/scoop/tovrek2010.json             Scoop's manifest of the archive (packaging/scoop, filled in)
# The same commit gives the same bytes, on any day and in any folder: the exes carry no time stamp and no build
# path, and every time in the archive is the commit's (SOURCE_DATE_EPOCH).
#
# Usage: scripts/release.sh [--build-root DIR] [--out DIR]
#   --build-root  where the two release builds go (build/release; a later run reuses them)
#   --out         where the archive and the manifests go (dist)
# TOVREK_JOBS sets the build's parallel jobs (the machine's cores); TOVREK_DOWNLOAD_BASE the address the
# manifests download the archive from (a placeholder until there is one).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_root="$root/build/release"
out="$root/dist"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-root) build_root="$(realpath -m "$2")"; shift 2 ;;
    --out) out="$(realpath -m "$2")"; shift 2 ;;
    *) echo "usage: scripts/release.sh [--build-root DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
jobs="${TOVREK_JOBS:-$(nproc)}"

version="$(sed -n 's/^project(Tovrek2010 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
commit="$(git -C "$root" rev-parse HEAD)"
export SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct HEAD)"
# Changes not committed go into the exes too: their version resource says so.
commit_text="$commit"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  commit_text="$commit-modified"
  echo "release: the checkout has changes not committed; the version resource says $commit_text" >&2
fi
archive_name="Tovrek2010-$version.zip"

# Only the program's own target, in build folders of their own (Release, no tests).
build() {  # build <triple part: i686 | x86_64>
  local dir="$build_root/$1"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$1.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTOVREK_COMMIT="$commit_text" >/dev/null
  cmake --build "$dir" -j "$jobs" --target Tovrek2010
}
build i686
build x86_64

stage="$build_root/stage"
rm -rf "$stage"
mkdir -p "$stage"
cp "$build_root/i686/Tovrek2010.exe" "$stage/Tovrek2010.exe"
cp "$build_root/x86_64/Tovrek2010.exe" "$stage/Tovrek2010-x64.exe"
cp "$root/resources/backpicture.jpg" "$stage/backpicture.jpg"
python3 "$root/scripts/make-guide.py" "$root/packaging/guide/使用说明.txt" "$stage/使用说明.txt" "$version" "$commit_text"

# Each exe stays under 1 MiB.
for exe in Tovrek2010.exe Tovrek2010-x64.exe; do
  size="$(stat -c %s "$stage/$exe")"
  echo "release: $exe is $size bytes ($((size / 1024)) KiB)"
  if [ "$size" -ge 1048576 ]; then
    echo "release: $exe is 1 MiB or more" >&2
    exit 1
  fi
done

# The sums in sha256sum's form (sha256sum -c reads them), with CR LF for Notepad.
files=(Tovrek2010.exe Tovrek2010-x64.exe backpicture.jpg 使用说明.txt)
(cd "$stage" && sha256sum "${files[@]}" | sed 's/$/\r/' >SHA256SUMS.txt)

mkdir -p "$out"
archive="$out/$archive_name"
entries=()
for file in "${files[@]}" SHA256SUMS.txt; do entries+=("$stage/$file=$file"); done
python3 "$root/scripts/make-zip.py" "$archive.tmp" "$SOURCE_DATE_EPOCH" "${entries[@]}"
mv -f "$archive.tmp" "$archive"
sha256="$(sha256sum "$archive" | cut -d' ' -f1)"
printf '%s  %s\n' "$sha256" "$archive_name" >"$archive.sha256"

# The manifests, with the version, the archive's name and its hash.
url="${TOVREK_DOWNLOAD_BASE:-https://example.invalid/tovrek2010}/$archive_name"
release_date="$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)"
fields=(VERSION="$version" URL="$url" SHA256="$sha256" SHA256_UPPER="${sha256^^}" RELEASE_DATE="$release_date")
winget="$out/winget/manifests/t/Tovrek/Tovrek2010/$version"
rm -rf "$out/winget" "$out/scoop"
mkdir -p "$winget" "$out/scoop"
for template in "$root"/packaging/winget/*.yaml; do
  python3 "$root/scripts/fill-template.py" "$template" "$winget/$(basename "$template")" "${fields[@]}"
done
python3 "$root/scripts/fill-template.py" "$root/packaging/scoop/tovrek2010.json" "$out/scoop/tovrek2010.json" \
  "${fields[@]}"

echo "release: $archive"
echo "release: SHA-256 $sha256 (commit $commit_text)"
