#!/usr/bin/env bash
# The checksum list and its signature (tools/write-checksums.sh), without a build: relative
# names in ZELT_GPG_PASS_FILE and GNUPGHOME mean the caller's folder, a signed list verifies,
# and wrong OpenPGP variables or a signing that fails leave the dist folder as it was.
# Usage: tests/release/check-checksums.sh
set -euo pipefail
script=$(realpath "$(dirname "$0")/../../tools/write-checksums.sh")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelt-checksums.XXXXXX")
cleanup() {
  GNUPGHOME="$work/keys/gnupg" gpgconf --kill gpg-agent 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-checksums: $*" >&2; exit 1; }

bash "$(dirname "$0")/make-throwaway-keys.sh" "$work/keys" >/dev/null
fingerprint=$(sed -n 's/^export ZELT_GPG_KEY=//p' "$work/keys/signing.env")
mkdir "$work/dist"
echo zip >"$work/dist/ZELT_Update-9.9.9-win32.zip"
: >"$work/keys/pass"
unset ZELT_GPG_KEY ZELT_GPG_PASS_FILE GNUPGHOME

# From the caller's folder, with relative names.
cd "$work"
GNUPGHOME=keys/gnupg ZELT_GPG_KEY=$fingerprint ZELT_GPG_PASS_FILE=keys/pass bash "$script" dist ||
  fail "relative ZELT_GPG_PASS_FILE and GNUPGHOME were not found"
gpgv --keyring "$work/keys/pubring.gpg" dist/SHA256SUMS.asc dist/SHA256SUMS 2>/dev/null ||
  fail "the signature does not verify"
(cd dist && sha256sum -c --quiet SHA256SUMS) || fail "the list does not check"
echo "check-checksums: relative names are the caller's; the signed list verifies"

# refused MESSAGE VARIABLE=VALUE...: status 2, MESSAGE, and the dist folder as it was.
echo zip2 >"$work/dist/ZELT_Update-9.9.9-win32.zip"
before=$(cd dist && for f in *; do printf '%s %s\n' "$f" "$(sha256sum <"$f")"; done)
refused() {
  local message=$1 status=0 output
  shift
  output=$(env "$@" bash "$script" dist 2>&1) || status=$?
  [[ $status -eq 2 ]] || fail "status $status, not 2, for $*: $output"
  grep -qF "$message" <<<"$output" || fail "no \"$message\" for $*: $output"
  [[ $(cd dist && for f in *; do printf '%s %s\n' "$f" "$(sha256sum <"$f")"; done) == "$before" ]] ||
    fail "the dist folder changed for $*"
}
refused "ZELT_GPG_PASS_FILE does not name a regular file" GNUPGHOME=keys/gnupg ZELT_GPG_KEY="$fingerprint" \
  ZELT_GPG_PASS_FILE=keys/missing
refused "ZELT_GPG_PASS_FILE is set, but ZELT_GPG_KEY is not" ZELT_GPG_PASS_FILE=keys/pass
refused "GNUPGHOME does not name a folder" GNUPGHOME=keys/nothing ZELT_GPG_KEY="$fingerprint"
refused "ZELT_GPG_KEY names no secret key" GNUPGHOME=keys/gnupg ZELT_GPG_KEY=nobody@example.invalid
# A signing that fails after the checks passed: a gpg that signs nothing.
mkdir "$work/bin"
printf '#!/bin/sh\ncase "$*" in *--detach-sign*) echo "gpg: signing failed" >&2; exit 2;; esac\nexec %q "$@"\n' \
  "$(command -v gpg)" >"$work/bin/gpg"
chmod +x "$work/bin/gpg"
refused "gpg could not sign SHA256SUMS" PATH="$work/bin:$PATH" GNUPGHOME=keys/gnupg ZELT_GPG_KEY="$fingerprint"
echo "check-checksums: wrong OpenPGP variables or a failed signing leave the dist folder as it was"
