#!/usr/bin/env bash
# Packs the shipped 32-bit program with the sample firmware files and a short read-me:
# <dist>/ZELT_Update-<version>-win32.zip, and the checksums (tools/write-checksums.sh). Builds
# the win32 preset first. The build's own program stays unsigned; the packed copy is signed
# when ZELT_SIGN_CERT and ZELT_SIGN_KEY name a certificate and key (tools/sign-exe.sh lists the
# variables), and SHA256SUMS is signed when ZELT_GPG_KEY names a key.
# Usage: tools/package-windows.sh [DIST_FOLDER]    (default dist/)
set -euo pipefail
dist=$(realpath -m "${1:-$(dirname "$0")/../dist}")
source "$(dirname "$0")/signing-paths.sh"
cd "$(dirname "$0")/.."
source tools/source-date.sh
# Wrong signing variables stop the run before the long build, not after it: the OpenPGP ones
# once gpg is surely installed.
sign=yes
bash tools/sign-exe.sh --check || { status=$?; [[ $status -eq 1 ]] || exit $status; sign=""; }
bash tools/install-deps.sh --windows --package ${sign:+--signing} ${ZELT_GPG_KEY:+--signing}
bash tools/write-checksums.sh --check
version=$(sed -n 's/^project(ZELT_Update VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip="$dist/ZELT_Update-$version-win32.zip"
# Nothing of an earlier packaging stays to be taken for this one's, should it fail.
rm -f "$dist"/ZELT_Update-*-win32.zip "$dist/SHA256SUMS" "$dist/SHA256SUMS.asc"
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target ZELT_Update
stage=$(mktemp -d)
trap 'rm -rf "$stage" "$zip.partial"' EXIT
mkdir "$stage/ZELT_Update"
if [[ -n "$sign" ]]; then
  bash tools/sign-exe.sh build/win32/app/ZELT_Update.exe "$stage/ZELT_Update/ZELT_Update.exe"
else
  cp build/win32/app/ZELT_Update.exe "$stage/ZELT_Update/"
fi
# The description and the firmware that its line 2 names, as the build found them.
mapfile -t firmware_files <build/win32/firmware-files.txt
cp "${firmware_files[@]}" "$stage/ZELT_Update/"
sed 's/$/\r/' build/win32/resources/ReadMe-Windows.txt >"$stage/ZELT_Update/ReadMe.txt"
cmake -DFOLDER="$stage/ZELT_Update" -P cmake/WriteChecksumFile.cmake
# Fixed times, a fixed order and no extra attributes: the same zip from the same commit.
find "$stage/ZELT_Update" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$dist"
(cd "$stage" && find ZELT_Update | LC_ALL=C sort | zip -q -X -@ -) >"$zip.partial"
strip-nondeterminism -t zip -T "$SOURCE_DATE_EPOCH" "$zip.partial"
mv -f "$zip.partial" "$zip"
bash tools/write-checksums.sh "$dist"
echo "$zip"
