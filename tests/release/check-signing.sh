#!/usr/bin/env bash
# CI: packs the Windows release signed with throwaway keys, into a folder of its own, and checks
# it as a user would: the Authenticode signature of the packed program (osslsigncode verify),
# that its digest is the unsigned build's, the signature of SHA256SUMS (gpgv) and the checksums
# (sha256sum -c); a changed program or list must fail. Wrong signing variables must stop the
# packaging before it writes anything, and a time stamp that cannot be had must fail the signing
# rather than leave a program without one (no time-stamp server is reachable here). Relative
# names in the variables mean the caller's folder.
# Usage: tests/release/check-signing.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d "${TMPDIR:-/tmp}/zelt-signing.XXXXXX")
cleanup() {
  GNUPGHOME="$work/keys/gnupg" gpgconf --kill gpg-agent 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-signing: $*" >&2; exit 1; }

bash tests/release/make-throwaway-keys.sh "$work/keys"
cert="$work/keys/cert.pem" key="$work/keys/key.pem"
mkfifo "$work/fifo"
unset ZELT_SIGN_CERT ZELT_SIGN_KEY ZELT_SIGN_KEY_PASS_FILE ZELT_SIGN_TIMESTAMP_URL ZELT_GPG_KEY

# refused MESSAGE VARIABLE=VALUE...: the packaging ends with status 2 and MESSAGE, writing nothing.
refused() {
  local message=$1 status=0 output
  shift
  output=$(env "$@" bash tools/package-windows.sh "$work/refused" 2>&1) || status=$?
  [[ $status -eq 2 ]] || fail "status $status, not 2, for $*: $output"
  grep -qF "$message" <<<"$output" || fail "no \"$message\" for $*: $output"
  [[ ! -e "$work/refused" ]] || fail "the packaging wrote its folder for $*"
}
refused "ZELT_SIGN_KEY is not set" ZELT_SIGN_CERT="$cert"
refused "ZELT_SIGN_CERT is not set" ZELT_SIGN_KEY="$key"
refused "ZELT_SIGN_CERT is not set" ZELT_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/
refused "ZELT_SIGN_CERT does not name a regular file" ZELT_SIGN_CERT="$work" ZELT_SIGN_KEY="$key"
refused "ZELT_SIGN_KEY does not name a regular file" ZELT_SIGN_CERT="$cert" ZELT_SIGN_KEY="$work/fifo"
refused "ZELT_SIGN_KEY_PASS_FILE does not name a regular file" ZELT_SIGN_CERT="$cert" \
  ZELT_SIGN_KEY="$key" ZELT_SIGN_KEY_PASS_FILE="$work/missing"
refused "ZELT_SIGN_TIMESTAMP_URL must be an http:// or https:// address" ZELT_SIGN_CERT="$cert" \
  ZELT_SIGN_KEY="$key" ZELT_SIGN_TIMESTAMP_URL=ftp://127.0.0.1/
refused "ZELT_GPG_PASS_FILE does not name a regular file" ZELT_GPG_KEY=nobody@example.invalid \
  ZELT_GPG_PASS_FILE="$work/missing"
refused "ZELT_GPG_KEY names no secret key" GNUPGHOME="$work/keys/gnupg" ZELT_GPG_KEY=nobody@example.invalid
echo "check-signing: wrong signing variables are refused before the build"
bash tests/release/check-checksums.sh

# Relative names in the variables are the caller's: the packaging is started from the work folder.
source "$work/keys/signing.env"
repo=$PWD
(cd "$work" && ZELT_SIGN_CERT=keys/cert.pem ZELT_SIGN_KEY=keys/key.pem GNUPGHOME=keys/gnupg \
  bash "$repo/tools/package-windows.sh" dist)
unsigned=build/win32/app/ZELT_Update.exe

# A time stamp asked for but not had leaves no program behind.
status=0
ZELT_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/ bash tools/sign-exe.sh "$unsigned" "$work/stamped.exe" \
  >"$work/stamped.out" 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a time stamp that could not be had gave status $status: $(cat "$work/stamped.out")"
[[ -z "$(find "$work" -maxdepth 1 -name 'stamped.exe*')" ]] || fail "a failed signing left a file"
echo "check-signing: a time stamp that cannot be had fails the signing"

# The checksums and their signature, as docs/using.md tells users to check them.
(
  cd "$work/dist"
  gpgv --keyring "$work/keys/pubring.gpg" SHA256SUMS.asc SHA256SUMS
  sha256sum -c SHA256SUMS
  # Each line's first digit changed, whatever it was.
  sed 's/^0/1/;t;s/^./0/' SHA256SUMS >SHA256SUMS.changed
  ! gpgv --keyring "$work/keys/pubring.gpg" SHA256SUMS.asc SHA256SUMS.changed 2>/dev/null
) || fail "the signed checksums do not verify, or a changed list does"

# The packed program's signature, and that it signs the very build that the tree makes.
unzip -q "$work/dist"/ZELT_Update-*-win32.zip -d "$work/unpacked"
signed="$work/unpacked/ZELT_Update/ZELT_Update.exe"
osslsigncode verify -CAfile "$work/keys/ca.pem" -in "$signed" >"$work/verify.out" 2>&1 ||
  { cat "$work/verify.out" >&2; fail "osslsigncode verify refused the signed program"; }
grep -q "Signature verification: ok" "$work/verify.out" || fail "no \"Signature verification: ok\""
digest=$(python3 tools/authenticode-digest.py "$unsigned")
[[ $(python3 tools/authenticode-digest.py "$signed") == "$digest" ]] ||
  fail "the signed program's Authenticode digest is not the unsigned build's"
grep -i "current message digest" "$work/verify.out" | grep -qi "$digest" ||
  fail "the digest in the signature is not the unsigned build's $digest"
echo "check-signing: the signed program's Authenticode digest is the unsigned build's: $digest"

cp "$signed" "$work/changed.exe"
printf 'X' | dd of="$work/changed.exe" bs=1 seek=$(($(stat -c %s "$signed") / 2)) conv=notrunc status=none
! osslsigncode verify -CAfile "$work/keys/ca.pem" -in "$work/changed.exe" >/dev/null 2>&1 ||
  fail "a changed program still verifies"
echo "check-signing: signed and verified; changed files are refused"
