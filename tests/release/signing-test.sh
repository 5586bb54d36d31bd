#!/usr/bin/env bash
# The signed release (scripts/release.sh), with a throw-away self-signed code-signing
# certificate made here with openssl:
#   - without a certificate: the exe is copied unchanged, said to be unsigned, and
#     SHA256SUMS matches it;
#   - signed from PEM files and from a PKCS#12 file with a password: osslsigncode
#     verifies the signature against that certificate; the signature changes only the
#     PE checksum and the certificate-table entry of the header and appends the
#     certificate table; one flipped byte of the code makes the check fail;
#   - the signed exe installs: the e2e scenario fresh-install runs with it.
#
#   tests/release/signing-test.sh WIN_BUILD OUTPUT_FOLDER
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
WIN="$(cd "${1:?usage: $0 WIN_BUILD OUTPUT_FOLDER}" && pwd)"
OUT="${2:?usage: $0 WIN_BUILD OUTPUT_FOLDER}"
EXE="$WIN/vq3k-setup.exe"
rm -rf "$OUT" && mkdir -p "$OUT" && OUT="$(cd "$OUT" && pwd)"
failures=0
fail() { echo "signing-test: FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { echo "signing-test: ok: $*"; }

# The certificate: RSA 2048, valid for two days, for code signing only.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VQ3K throw-away test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$OUT/key.pem" -out "$OUT/cert.pem" \
  >"$OUT/openssl.log" 2>&1 || { cat "$OUT/openssl.log" >&2; echo "signing-test: openssl failed" >&2; exit 1; }
openssl pkcs12 -export -inkey "$OUT/key.pem" -in "$OUT/cert.pem" -passout pass:test-only-pass \
  -out "$OUT/signer.p12" >>"$OUT/openssl.log" 2>&1 || { echo "signing-test: openssl pkcs12 failed" >&2; exit 1; }

verify() { osslsigncode verify -CAfile "$OUT/cert.pem" -in "$1" >"$1.verify.log" 2>&1; }

# The PE header fields a signature may change: the checksum and the certificate-table
# entry of the data directories (PE32+: 88 and 168 bytes after the PE signature).
pe_offset() { od -An -t u4 -j 60 -N 4 "$1" | tr -d ' '; }
only_header_fields_differ() {   # UNSIGNED SIGNED
  local pe checksum table offset
  pe=$(pe_offset "$1"); checksum=$((pe + 88)); table=$((pe + 168))
  # cmp answers 1 when the files differ, which they do: only the loop's answer counts.
  { cmp -l -n "$(stat -c %s "$1")" "$1" "$2" || true; } | while read -r offset _ _; do
    offset=$((offset - 1))
    if ! { [ $offset -ge $checksum ] && [ $offset -lt $((checksum + 4)) ]; } &&
       ! { [ $offset -ge $table ] && [ $offset -lt $((table + 8)) ]; }; then
      echo "byte $offset differs"; return 1
    fi
  done
}

# 1. No certificate.
if ! bash "$ROOT/scripts/release.sh" "$EXE" "$OUT/unsigned" >"$OUT/unsigned.log" 2>&1; then
  cat "$OUT/unsigned.log" >&2; fail "release without a certificate"
else
  grep -q UNSIGNED "$OUT/unsigned.log" && pass "unsigned release says so" || fail "no 'UNSIGNED' in: $(cat "$OUT/unsigned.log")"
  cmp -s "$EXE" "$OUT/unsigned/vq3k-setup.exe" && pass "unsigned exe is the build's" || fail "unsigned exe differs from $EXE"
  (cd "$OUT/unsigned" && sha256sum -c --quiet SHA256SUMS) && pass "SHA256SUMS matches" || fail "SHA256SUMS: $(cat "$OUT/unsigned/SHA256SUMS")"
  verify "$OUT/unsigned/vq3k-setup.exe" && fail "an unsigned exe verifies" || pass "unsigned exe does not verify"
fi

# 2. Signed, from PEM files and from PKCS#12 with its password.
sign_with() {   # NAME VAR=VALUE...
  local name=$1; shift
  if ! env "$@" bash "$ROOT/scripts/release.sh" "$EXE" "$OUT/$name" >"$OUT/$name.log" 2>&1; then
    cat "$OUT/$name.log" >&2; fail "$name: release failed"; return 1
  fi
  local signed="$OUT/$name/vq3k-setup.exe"
  grep -q "is signed" "$OUT/$name.log" || fail "$name: release does not say the exe is signed"
  grep -q test-only-pass "$OUT/$name.log" && fail "$name: the password shows in the output"
  verify "$signed" && pass "$name: signature verifies" || fail "$name: verify: $(cat "$signed.verify.log")"
  (cd "$OUT/$name" && sha256sum -c --quiet SHA256SUMS) || fail "$name: SHA256SUMS does not match"
  [ "$(stat -c %s "$signed")" -gt "$(stat -c %s "$EXE")" ] || fail "$name: the signed exe is not longer"
  local why
  why=$(only_header_fields_differ "$EXE" "$signed") && pass "$name: only the checksum and the certificate entry changed" ||
    fail "$name: signing changed more than the header fields: $why"
  return 0
}
sign_with pem SIGN_CERT="$OUT/cert.pem" SIGN_KEY="$OUT/key.pem"
sign_with pkcs12 SIGN_PKCS12="$OUT/signer.p12" SIGN_PASS=test-only-pass
if env SIGN_PKCS12="$OUT/signer.p12" SIGN_PASS=wrong bash "$ROOT/scripts/release.sh" "$EXE" "$OUT/wrongpass" \
     >"$OUT/wrongpass.log" 2>&1; then
  fail "a wrong PKCS#12 password signed"
else
  pass "a wrong PKCS#12 password fails"
fi

# 3. One flipped byte in the code (the first byte of the first section's raw data).
signed="$OUT/pem/vq3k-setup.exe"
if [ -f "$signed" ]; then
  cp "$signed" "$OUT/tampered.exe"
  pe=$(pe_offset "$signed")
  optional=$(od -An -t u2 -j $((pe + 20)) -N 2 "$signed" | tr -d ' ')
  raw=$(od -An -t u4 -j $((pe + 24 + optional + 20)) -N 4 "$signed" | tr -d ' ')
  byte=$(od -An -t u1 -j "$raw" -N 1 "$signed" | tr -d ' ')
  printf "\\$(printf %03o $((byte ^ 0x01)))" | dd of="$OUT/tampered.exe" bs=1 seek="$raw" conv=notrunc status=none
  cmp -s "$signed" "$OUT/tampered.exe" && fail "the byte at $raw was not flipped"
  verify "$OUT/tampered.exe" && fail "a tampered exe verifies" || pass "one flipped byte at $raw fails the check"
fi

# 4. The signed exe installs (one e2e scenario, with the e2e driver of the build).
if [ -f "$signed" ]; then
  mkdir -p "$OUT/e2e-win"
  cp "$signed" "$WIN/vq3k-e2e.exe" "$OUT/e2e-win/"
  if VQ3K_WIN_BUILD="$OUT/e2e-win" bash "$ROOT/tests/e2e/run-e2e.sh" "$OUT/e2e" fresh-install; then
    pass "the signed exe installs (e2e fresh-install)"
  else
    fail "e2e fresh-install with the signed exe"
  fi
fi

if [ $failures -ne 0 ]; then echo "signing-test: $failures check(s) FAILED" >&2; exit 1; fi
echo "signing-test: all checks passed"
