#!/usr/bin/env bash
# Builds the shipped artifacts of this commit twice, in two fresh clones in different folders
# one after the other, without the compiler cache, and checks that the two sets are the same
# bytes: the Windows program, its zip and the Debian package. On a difference, diffoscope shows
# where and the check fails. Then it signs the first build's program with throwaway keys and
# checks that the signed program's Authenticode digest is that of the second, unsigned build: a
# signed release can be traced to the commit by anyone who builds it.
# With --first-built the first build is the one that this tree's packaging already made
# (build/win32 and dist/, as CI's stages leave them), and only the second is built here: the tree
# must hold this commit unchanged. With --second-only it makes the second build in WORK_FOLDER
# and stops, so that CI builds it while the machine has a core to spare; a later run with the
# same WORK_FOLDER takes that build when it is of this commit.
# Usage: tools/check-reproducible.sh [--first-built] [--second-only] [WORK_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
first_built="" second_only=""
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --first-built) first_built=yes ;;
    --second-only) second_only=yes ;;
    *) echo "reproducible: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
bash tools/install-deps.sh --windows --package --reproducible --signing
source=$PWD
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/zelt-reproducible.XXXXXX")}
mkdir -p "$work"
commit=$(git rev-parse HEAD)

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
  echo "$commit" >"$tree.commit"
}

# The second build, unless the work folder holds one of this commit already.
second_build() {
  local tree=$work/b-elsewhere
  if [[ -f "$tree.sums" && "$(cat "$tree.commit" 2>/dev/null)" == "$commit" ]]; then
    echo "reproducible: the second build of $commit was made before, in $tree"
    return
  fi
  build_once "$tree"
}

# The tree's own artifacts as the first build, at $work/a (a link), when they are this commit's.
take_built() {
  [[ -z "$(git status --porcelain --untracked-files=no)" ]] ||
    { echo "reproducible: --first-built needs a tree without changes" >&2; exit 2; }
  local artifacts=(build/win32/app/ZELT_Update.exe dist/*.zip dist/*.deb) file
  for file in "${artifacts[@]}"; do
    [[ -f "$file" ]] || { echo "reproducible: --first-built: $file is not built" >&2; exit 2; }
  done
  rm -rf "$work/a"
  ln -s "$source" "$work/a"
  sha256sum "${artifacts[@]}" >"$work/a.sums"
}

if [[ -n "$second_only" ]]; then
  rm -f "$work/b-elsewhere.commit"
  build_once "$work/b-elsewhere"
  echo "reproducible: the second build is in $work/b-elsewhere"
  exit
fi
if [[ -n "$first_built" ]]; then take_built; else build_once "$work/a"; fi
second_build
# The first build's program signed (in a folder of its own) has the second build's digest.
check_signed_digest() {
  local keys="$work/keys" signed="$work/signed" digest status=0
  rm -rf "$keys" "$signed"
  bash tests/release/make-throwaway-keys.sh "$keys"
  (source "$keys/signing.env" && cd "$work/a" && bash tools/package-windows.sh "$signed" >/dev/null) ||
    status=$?
  GNUPGHOME="$keys/gnupg" gpgconf --kill gpg-agent 2>/dev/null || true
  [[ $status -eq 0 ]] || { echo "reproducible: the signed packaging failed" >&2; return 1; }
  unzip -q -o "$signed"/ZELT_Update-*-win32.zip -d "$signed"
  osslsigncode verify -CAfile "$keys/ca.pem" -in "$signed/ZELT_Update/ZELT_Update.exe" >/dev/null ||
    { echo "reproducible: osslsigncode verify refused the signed program" >&2; return 1; }
  digest=$(python3 tools/authenticode-digest.py "$work/b-elsewhere/build/win32/app/ZELT_Update.exe")
  if [[ $(python3 tools/authenticode-digest.py "$signed/ZELT_Update/ZELT_Update.exe") != "$digest" ]]; then
    echo "reproducible: the signed program's Authenticode digest is not the unsigned build's" >&2
    return 1
  fi
  echo "reproducible: the signed program's Authenticode digest is the unsigned build's: $digest"
}

if diff "$work/a.sums" "$work/b-elsewhere.sums" >/dev/null; then
  cat "$work/a.sums"
  echo "reproducible: both builds gave the same bytes"
  check_signed_digest
  exit
fi
echo "reproducible: the two builds differ:" >&2
diff "$work/a.sums" "$work/b-elsewhere.sums" >&2 || true
while read -r _ file; do
  cmp -s "$work/a/$file" "$work/b-elsewhere/$file" || diffoscope --text - "$work/a/$file" "$work/b-elsewhere/$file" | head -n 200 >&2 || true
done <"$work/a.sums"
exit 1
