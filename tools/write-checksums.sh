#!/usr/bin/env bash
# Writes SHA256SUMS for the artifacts in the dist folder (the Windows zip and the Debian package),
# in the form `sha256sum -c` and `certutil -hashfile <file> SHA256` are compared with. When
# ZELT_GPG_KEY names an OpenPGP key (in gpg's keyring, GNUPGHOME as usual), it also writes the
# detached armored signature SHA256SUMS.asc; ZELT_GPG_PASS_FILE may name a file with the key's
# pass phrase. Without a key, a signature of an earlier list is removed. Relative names in the
# variables are taken from the caller's folder. When anything fails, the dist folder is left as
# it was.
# Usage: tools/write-checksums.sh [DIST_FOLDER]    (default dist/)
#        tools/write-checksums.sh --check          checks the OpenPGP variables only: status 0
#                                                  when they are right or unset, 2 when wrong
set -euo pipefail
here=$(dirname "$0")
source "$here/signing-paths.sh"

fail() { echo "write-checksums: $*" >&2; exit 2; }

check() {
  if [[ -z "${ZELT_GPG_KEY:-}" ]]; then
    [[ -z "${ZELT_GPG_PASS_FILE:-}" ]] || fail "ZELT_GPG_PASS_FILE is set, but ZELT_GPG_KEY is not"
    return 0
  fi
  if [[ -n "${ZELT_GPG_PASS_FILE:-}" ]]; then
    [[ -f "$ZELT_GPG_PASS_FILE" ]] || fail "ZELT_GPG_PASS_FILE does not name a regular file"
    [[ -r "$ZELT_GPG_PASS_FILE" ]] || fail "ZELT_GPG_PASS_FILE names a file that cannot be read"
  fi
  [[ -z "${GNUPGHOME:-}" || -d "$GNUPGHOME" ]] || fail "GNUPGHOME does not name a folder"
  gpg --batch --no-tty --list-secret-keys -- "$ZELT_GPG_KEY" >/dev/null 2>&1 ||
    fail "ZELT_GPG_KEY names no secret key in gpg's keyring"
}

if [[ $# -eq 1 && $1 == --check ]]; then
  check
  exit 0
fi
check
cd "${1:-$here/../dist}"
shopt -s nullglob
artifacts=(ZELT_Update-*-win32.zip zelt-update_*_amd64.deb)
[[ ${#artifacts[@]} -gt 0 ]] || exit 0
# The new list and its signature are made beside the old ones, which they replace only once
# both are whole: a signature never outlives the list it signed.
trap 'rm -f SHA256SUMS.new SHA256SUMS.asc.new' EXIT
sha256sum "${artifacts[@]}" >SHA256SUMS.new
if [[ -n "${ZELT_GPG_KEY:-}" ]]; then
  options=(--batch --no-tty --yes --local-user "$ZELT_GPG_KEY" --armor --detach-sign)
  [[ -z "${ZELT_GPG_PASS_FILE:-}" ]] ||
    options+=(--pinentry-mode loopback --passphrase-file "$ZELT_GPG_PASS_FILE")
  gpg "${options[@]}" --output SHA256SUMS.asc.new SHA256SUMS.new || fail "gpg could not sign SHA256SUMS"
fi
rm -f SHA256SUMS.asc
mv -f SHA256SUMS.new SHA256SUMS
[[ -n "${ZELT_GPG_KEY:-}" ]] || exit 0
mv -f SHA256SUMS.asc.new SHA256SUMS.asc
echo "write-checksums: signed SHA256SUMS"
