#!/usr/bin/env bash
# Builds the shipped artifacts of this commit twice, in two fresh clones in different folders
# one after the other, without the compiler cache, and checks that the two sets are the same
# bytes: the Windows program, its zip and the Debian package. On a difference, diffoscope shows
# where and the check fails. Then it signs the first build's program with throwaway keys and
# checks that the signed program's Authenticode digest is that of the second, unsigned build: a
# signed release can be traced to the commit by anyone who builds it.
# CI already holds one set, built and packed in its own tree with the commit's time
# (tools/source-date.sh): it makes only the second, clean build (--clean-build, while it would
# otherwise wait), and takes its own tree for the first (--this-tree).
# Usage: tools/check-reproducible.sh [WORK_FOLDER]
#        tools/check-reproducible.sh --clean-build WORK_FOLDER
#        tools/check-reproducible.sh --this-tree WORK_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
mode=both
case ${1:-} in
  --clean-build | --this-tree)
    mode=${1#--}
    [[ -n ${2:-} ]] || { echo "usage: tools/check-reproducible.sh $1 WORK_FOLDER" >&2; exit 2; }
    shift ;;
esac
bash tools/install-deps.sh --windows --package --reproducible --signing
source=$PWD
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/zelt-reproducible.XXXXXX")}
mkdir -p "$work"
# The artifacts compared, as paths inside the tree at $1; fails if one is missing.
artifacts() {
  local file
  for file in build/win32/app/ZELT_Update.exe "$1"/dist/*.zip "$1"/dist/*.deb; do
    file=${file#"$1"/}
    [[ -f $1/$file ]] || { echo "reproducible: $1 holds no $file" >&2; return 1; }
    echo "$file"
  done
}

# Writes the checksums of the tree at $1's artifacts to $2.
write_sums() {
  local files
  files=$(artifacts "$1")
  mapfile -t files <<<"$files"
  (cd "$1" && sha256sum -- "${files[@]}") >"$2"
}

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
  )
  write_sums "$tree" "$tree.sums"
}

if [[ $mode == clean-build ]]; then
  build_once "$work/b-elsewhere"
  exit
fi
first=$work/a
if [[ $mode == this-tree ]]; then
  first=$source
  [[ -e $work/b-elsewhere.sums ]] || { echo "reproducible: no clean build in $work" >&2; exit 1; }
  write_sums "$first" "$work/a.sums"
else
  build_once "$first"
  build_once "$work/b-elsewhere"
fi
# The first build's program signed (in a folder of its own) has the second build's digest.
check_signed_digest() {
  local keys="$work/keys" signed="$work/signed" digest status=0
  rm -rf "$keys" "$signed"
  bash tests/release/make-throwaway-keys.sh "$keys"
  (source "$keys/signing.env" && cd "$first" && bash tools/package-windows.sh "$signed" >/dev/null) ||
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
  cmp -s "$first/$file" "$work/b-elsewhere/$file" || diffoscope --text - "$first/$file" "$work/b-elsewhere/$file" | head -n 200 >&2 || true
done <"$work/a.sums"
exit 1
