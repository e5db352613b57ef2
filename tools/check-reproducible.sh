#!/usr/bin/env bash
# Builds the shipped artifacts of this commit twice, in two fresh clones in different folders
# one after the other, without the compiler cache, and checks that the two sets are the same
# bytes: the Windows program, its zip and the Debian package. On a difference, diffoscope shows
# where and the check fails.
# Usage: tools/check-reproducible.sh [WORK_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --windows --package --reproducible
source=$PWD
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/zelt-reproducible.XXXXXX")}
mkdir -p "$work"

# One build of the artifacts in a clone at $1; prints their checksums to $1.sums.
build_once() {
  local tree=$1
  rm -rf "$tree"
  git clone -q "$source" "$tree"
  (
    cd "$tree"
    export CCACHE_DISABLE=1
    cmake --preset linux -DZELT_BUILD_TESTS=OFF -DZELT_CCACHE=OFF >/dev/null
    cmake --preset win32 -DZELT_BUILD_TESTS=OFF -DZELT_CCACHE=OFF >/dev/null
    bash tools/package-linux.sh >/dev/null
    bash tools/package-windows.sh >/dev/null
    sha256sum build/win32/app/ZELT_Update.exe dist/*.zip dist/*.deb
  ) >"$tree.sums"
}

build_once "$work/a"
build_once "$work/b-elsewhere"
if diff "$work/a.sums" "$work/b-elsewhere.sums" >/dev/null; then
  cat "$work/a.sums"
  echo "reproducible: both builds gave the same bytes"
  exit 0
fi
echo "reproducible: the two builds differ:" >&2
diff "$work/a.sums" "$work/b-elsewhere.sums" >&2 || true
while read -r _ file; do
  cmp -s "$work/a/$file" "$work/b-elsewhere/$file" || diffoscope --text - "$work/a/$file" "$work/b-elsewhere/$file" | head -n 200 >&2 || true
done <"$work/a.sums"
exit 1
