#!/usr/bin/env bash
# Puts the release together: DIST/vq3k-setup.exe, signed with Authenticode when a
# certificate is given, and DIST/SHA256SUMS over it.
#
#   scripts/release.sh SETUP_EXE DIST
#
# Signing (osslsigncode, SHA-256), from the environment:
#   SIGN_CERT=FILE SIGN_KEY=FILE     the certificate (chain) and its private key, PEM
#   SIGN_PKCS12=FILE [SIGN_PASS=...] or a PKCS#12 file and its password
#   SIGN_TIMESTAMP=URL               optional: an RFC 3161 time-stamp server, so that
#                                    the signature stays valid after the certificate expires
# Without a certificate the exe is copied as it is, and the script says it is unsigned.
# The password is handed to osslsigncode in a file only this user can read, never on
# its command line (which every user of the machine can list).
set -euo pipefail
EXE="${1:?usage: $0 SETUP_EXE DIST}"
DIST="${2:?usage: $0 SETUP_EXE DIST}"
NAME=vq3k-setup.exe
DESCRIPTION="VQ3K LITE 1.6B Installation"

[ -f "$EXE" ] || { echo "release: $EXE is missing (make cross)" >&2; exit 1; }
mkdir -p "$DIST"
rm -f "$DIST/$NAME" "$DIST/SHA256SUMS"

sign=()
if [ -n "${SIGN_PKCS12:-}" ]; then
  [ -z "${SIGN_CERT:-}${SIGN_KEY:-}" ] ||
    { echo "release: give SIGN_PKCS12 or SIGN_CERT with SIGN_KEY, not both" >&2; exit 1; }
  [ -f "$SIGN_PKCS12" ] || { echo "release: SIGN_PKCS12=$SIGN_PKCS12 is missing" >&2; exit 1; }
  sign=(-pkcs12 "$SIGN_PKCS12")
elif [ -n "${SIGN_CERT:-}" ] || [ -n "${SIGN_KEY:-}" ]; then
  [ -f "${SIGN_CERT:-}" ] && [ -f "${SIGN_KEY:-}" ] ||
    { echo "release: SIGN_CERT and SIGN_KEY must both name PEM files" >&2; exit 1; }
  sign=(-certs "$SIGN_CERT" -key "$SIGN_KEY")
fi

if [ ${#sign[@]} -eq 0 ]; then
  cp "$EXE" "$DIST/$NAME"
  echo "release: $DIST/$NAME is UNSIGNED (set SIGN_CERT and SIGN_KEY, or SIGN_PKCS12 and SIGN_PASS, to sign it)"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  if [ -n "${SIGN_PASS:-}" ]; then
    (umask 077 && printf '%s' "$SIGN_PASS" >"$work/pass")
    sign+=(-readpass "$work/pass")
  fi
  [ -z "${SIGN_TIMESTAMP:-}" ] || sign+=(-ts "$SIGN_TIMESTAMP")
  if ! osslsigncode sign "${sign[@]}" -h sha256 -n "$DESCRIPTION" -in "$EXE" \
       -out "$work/$NAME" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "release: signing failed" >&2
    exit 1
  fi
  mv "$work/$NAME" "$DIST/$NAME"
  echo "release: $DIST/$NAME is signed (Authenticode, SHA-256$([ -z "${SIGN_TIMESTAMP:-}" ] || echo ", time-stamped"))"
fi
(cd "$DIST" && sha256sum "$NAME" >SHA256SUMS)
cat "$DIST/SHA256SUMS"
