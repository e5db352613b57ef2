#!/usr/bin/env bash
# Signs a Windows program with Authenticode (osslsigncode), when the environment names a
# certificate and its key. Nothing secret is kept in the tree or printed.
#   ZELT_SIGN_CERT             the code-signing certificate, with its chain (PEM or DER)
#   ZELT_SIGN_KEY              its private key (PEM or DER)
#   ZELT_SIGN_KEY_PASS_FILE    optional: a file that holds the key's pass phrase
#   ZELT_SIGN_TIMESTAMP_URL    optional: an RFC 3161 time-stamp server (http:// or https://)
# Usage: tools/sign-exe.sh --check        checks the variables: status 0 when they ask for
#                                         signing, 1 when they ask for none, 2 when they are wrong
#        tools/sign-exe.sh IN OUT         writes OUT, the signed IN; OUT is left only when whole
set -euo pipefail

fail() { echo "sign-exe: $*" >&2; exit 2; }

# A file named by a variable must be a regular file (not a folder, a FIFO or a device).
check_file() {
  local variable=$1
  [[ -n "${!variable:-}" ]] || fail "$variable is not set"
  [[ -f "${!variable}" ]] || fail "$variable does not name a regular file"
  [[ -r "${!variable}" ]] || fail "$variable names a file that cannot be read"
}

check() {
  if [[ -z "${ZELT_SIGN_CERT:-}${ZELT_SIGN_KEY:-}${ZELT_SIGN_KEY_PASS_FILE:-}${ZELT_SIGN_TIMESTAMP_URL:-}" ]]; then
    return 1
  fi
  check_file ZELT_SIGN_CERT
  check_file ZELT_SIGN_KEY
  [[ -z "${ZELT_SIGN_KEY_PASS_FILE:-}" ]] || check_file ZELT_SIGN_KEY_PASS_FILE
  case "${ZELT_SIGN_TIMESTAMP_URL:-}" in
    "" | http://?* | https://?*) ;;
    *) fail "ZELT_SIGN_TIMESTAMP_URL must be an http:// or https:// address" ;;
  esac
}

if [[ $# -eq 1 && $1 == --check ]]; then
  status=0
  check || status=$?
  exit $status
fi
[[ $# -eq 2 ]] || fail "usage: sign-exe.sh --check | sign-exe.sh IN OUT"
check || fail "no certificate and key are named (ZELT_SIGN_CERT, ZELT_SIGN_KEY)"
in=$1 out=$2
options=(-h sha256 -n ZELT_Update -certs "$ZELT_SIGN_CERT" -key "$ZELT_SIGN_KEY")
# The pass phrase is read from its file, never put on a command line that others can list.
[[ -z "${ZELT_SIGN_KEY_PASS_FILE:-}" ]] || options+=(-readpass "$ZELT_SIGN_KEY_PASS_FILE")
[[ -z "${ZELT_SIGN_TIMESTAMP_URL:-}" ]] || options+=(-ts "$ZELT_SIGN_TIMESTAMP_URL")
partial="$out.signing"
rm -f "$partial"
if ! osslsigncode sign "${options[@]}" -in "$in" -out "$partial" >"$partial.log" 2>&1; then
  cat "$partial.log" >&2
  rm -f "$partial" "$partial.log"
  fail "signing failed${ZELT_SIGN_TIMESTAMP_URL:+ (with a time stamp from ZELT_SIGN_TIMESTAMP_URL)}"
fi
rm -f "$partial.log"
mv -f "$partial" "$out"
echo "sign-exe: signed $(basename "$out")${ZELT_SIGN_TIMESTAMP_URL:+, time-stamped}"
