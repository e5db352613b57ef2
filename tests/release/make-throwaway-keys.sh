#!/usr/bin/env bash
# Makes throwaway signing keys in FOLDER for the release checks: a code-signing certificate
# issued by a CA of its own (openssl), and an OpenPGP key in a keyring of its own (gpg). Writes
# FOLDER/signing.env, which exports the variables that the packaging signs with, and
# FOLDER/ca.pem and FOLDER/pubring.gpg, which the checks verify with. Stop the keyring's agent afterwards with
# GNUPGHOME=FOLDER/gnupg gpgconf --kill gpg-agent.
# Usage: tests/release/make-throwaway-keys.sh FOLDER
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: make-throwaway-keys.sh FOLDER" >&2; exit 2; }
keys=$(realpath -m "$1")
mkdir -p "$keys"
cd "$keys"

openssl req -x509 -newkey rsa:3072 -nodes -keyout ca-key.pem -out ca.pem -days 2 \
  -subj "/CN=ZELT_Update throwaway CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:3072 -nodes -keyout key.pem -out signer.csr \
  -subj "/CN=ZELT_Update throwaway signer" 2>/dev/null
printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=codeSigning" >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca-key.pem -set_serial 1 -days 2 \
  -extfile signer.ext -out cert.pem 2>/dev/null

mkdir -m 700 -p gnupg
export GNUPGHOME="$keys/gnupg"
gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
  --quick-gen-key "ZELT_Update throwaway <throwaway@example.invalid>" ed25519 sign 1d 2>/dev/null
fingerprint=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
gpg --batch --export "$fingerprint" >pubring.gpg

printf 'export %s=%q\n' ZELT_SIGN_CERT "$keys/cert.pem" ZELT_SIGN_KEY "$keys/key.pem" \
  GNUPGHOME "$keys/gnupg" ZELT_GPG_KEY "$fingerprint" >signing.env
