#!/usr/bin/env bash
# Writes dist/SHA256SUMS for the artifacts in dist/ (the Windows zip and the Debian package), in
# the form `sha256sum -c` and `certutil -hashfile <file> SHA256` are compared with.
set -euo pipefail
cd "$(dirname "$0")/../dist"
shopt -s nullglob
artifacts=(ZELT_Update-*-win32.zip zelt-update_*_amd64.deb)
[[ ${#artifacts[@]} -gt 0 ]] || exit 0
sha256sum "${artifacts[@]}" >SHA256SUMS
