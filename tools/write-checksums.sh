#!/usr/bin/env bash
# Writes SHA256SUMS for the artifacts in the dist folder (the Windows zip and the Debian package),
# in the form `sha256sum -c` and `certutil -hashfile <file> SHA256` are compared with. When
# ZELT_GPG_KEY names an OpenPGP key (in gpg's keyring, GNUPGHOME as usual), it also writes the
# detached armored signature SHA256SUMS.asc; ZELT_GPG_PASS_FILE may name a file with the key's
# pass phrase. Without a key, a signature of an earlier list is removed.
# Usage: tools/write-checksums.sh [DIST_FOLDER]    (default dist/)
set -euo pipefail
cd "${1:-$(dirname "$0")/../dist}"
shopt -s nullglob
artifacts=(ZELT_Update-*-win32.zip zelt-update_*_amd64.deb)
[[ ${#artifacts[@]} -gt 0 ]] || exit 0
# Each file is written whole or not at all; a signature never outlives the list it signed.
trap 'rm -f SHA256SUMS.new SHA256SUMS.asc.new' EXIT
rm -f SHA256SUMS.asc
sha256sum "${artifacts[@]}" >SHA256SUMS.new
mv -f SHA256SUMS.new SHA256SUMS
[[ -n "${ZELT_GPG_KEY:-}" ]] || exit 0
options=(--batch --no-tty --yes --local-user "$ZELT_GPG_KEY" --armor --detach-sign)
if [[ -n "${ZELT_GPG_PASS_FILE:-}" ]]; then
  [[ -f "$ZELT_GPG_PASS_FILE" ]] || { echo "write-checksums: ZELT_GPG_PASS_FILE does not name a regular file" >&2; exit 2; }
  options+=(--pinentry-mode loopback --passphrase-file "$ZELT_GPG_PASS_FILE")
fi
gpg "${options[@]}" --output SHA256SUMS.asc.new SHA256SUMS
mv -f SHA256SUMS.asc.new SHA256SUMS.asc
echo "write-checksums: signed SHA256SUMS"
