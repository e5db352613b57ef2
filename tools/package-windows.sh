#!/usr/bin/env bash
# Packs the shipped 32-bit program with the sample firmware files and a short read-me:
# dist/ZELT_Update-<version>-win32.zip. Builds the win32 preset first.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/source-date.sh
bash tools/install-deps.sh --windows --package
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target ZELT_Update
version=$(sed -n 's/^project(ZELT_Update VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/ZELT_Update"
cp build/win32/app/ZELT_Update.exe resources/samples/Veltaro_TQ91_OBQ_ZQT.txt \
   resources/samples/TQ91_ZQT_v1.07.bin "$stage/ZELT_Update/"
cmake -DFOLDER="$stage/ZELT_Update" -P cmake/WriteChecksumFile.cmake
sed 's/$/\r/' resources/ReadMe-Windows.txt >"$stage/ZELT_Update/ReadMe.txt"
mkdir -p dist
rm -f "dist/ZELT_Update-$version-win32.zip"
# Fixed times, a fixed order and no extra attributes: the same zip from the same commit.
find "$stage/ZELT_Update" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find ZELT_Update | LC_ALL=C sort | zip -q -X -@ -) >"dist/ZELT_Update-$version-win32.zip"
strip-nondeterminism -T "$SOURCE_DATE_EPOCH" "dist/ZELT_Update-$version-win32.zip"
bash tools/write-checksums.sh
echo "dist/ZELT_Update-$version-win32.zip"
