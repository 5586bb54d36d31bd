#!/usr/bin/env bash
# The signed release (scripts/release.sh), with a throw-away self-signed code-signing
# certificate made here with openssl:
#   - without a certificate: the exe is copied unchanged, said to be unsigned, and
#     SHA256SUMS matches it;
#   - signed from PEM files and from a PKCS#12 file with its password in the
#     environment or in a file: osslsigncode verifies the signature against that
#     certificate (as README says, with -CAfile: without it a self-signed one fails);
#     the password shows nowhere; the signature changes only the PE checksum and the
#     certificate-table entry of the header and appends the certificate table; one
#     flipped byte of the code makes the check fail;
#   - the source tree: DIST/SOURCE names the commit; a tree with uncommitted changes
#     (or no git work tree) is refused unless RELEASE_DIRTY=1, which warns and says so
#     in DIST/SOURCE; `make release SIGN_PASS=...` is refused before anything is built;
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

# The release is made from a small git tree of its own, committed, so that the checks
# of the source tree do not depend on the state of the clone the test runs in.
export RELEASE_SOURCE="$OUT/source"
git init -q "$RELEASE_SOURCE" && echo "the product" >"$RELEASE_SOURCE/README" &&
  git -C "$RELEASE_SOURCE" add README &&
  git -C "$RELEASE_SOURCE" -c user.name=test -c user.email=test@invalid commit -qm source ||
  { echo "signing-test: cannot make the source tree" >&2; exit 1; }
commit=$(git -C "$RELEASE_SOURCE" rev-parse HEAD)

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
  [ "$(cat "$OUT/unsigned/SOURCE")" = "vq3k-setup.exe built from commit $commit" ] &&
    pass "SOURCE names the commit" || fail "SOURCE: $(cat "$OUT/unsigned/SOURCE")"
fi

# The source tree: changes refuse the release, the override warns and records them.
echo "a change" >>"$RELEASE_SOURCE/README"
if bash "$ROOT/scripts/release.sh" "$EXE" "$OUT/dirty" >"$OUT/dirty.log" 2>&1; then
  fail "a tree with uncommitted changes was released"
else
  grep -q "uncommitted changes" "$OUT/dirty.log" && [ ! -e "$OUT/dirty/vq3k-setup.exe" ] &&
    pass "a tree with uncommitted changes is refused" || fail "dirty tree: $(cat "$OUT/dirty.log")"
fi
if RELEASE_DIRTY=1 bash "$ROOT/scripts/release.sh" "$EXE" "$OUT/dirty" >"$OUT/dirty.log" 2>&1 &&
   grep -q "WARNING: built from $commit WITH UNCOMMITTED CHANGES" "$OUT/dirty.log" &&
   grep -q "with uncommitted changes" "$OUT/dirty/SOURCE"; then
  pass "RELEASE_DIRTY=1 builds it, warns and says so in SOURCE"
else
  fail "RELEASE_DIRTY=1: $(cat "$OUT/dirty.log")"
fi
git -C "$RELEASE_SOURCE" checkout -q README
mkdir -p "$OUT/plain-folder"   # git is kept from looking above it, into the clone around OUT
if GIT_CEILING_DIRECTORIES="$OUT" RELEASE_SOURCE="$OUT/plain-folder" bash "$ROOT/scripts/release.sh" "$EXE" \
     "$OUT/nogit" >"$OUT/nogit.log" 2>&1; then
  fail "a folder that is no git work tree was released"
else
  grep -q "no git work tree" "$OUT/nogit.log" && pass "no git work tree is refused" || fail "no git: $(cat "$OUT/nogit.log")"
fi
# The password on make's command line is refused before anything is built, unshown.
if make -n -C "$ROOT" release SIGN_PASS=test-only-pass >"$OUT/make-pass.log" 2>&1; then
  fail "make release took SIGN_PASS on its command line"
else
  grep -q SIGN_PASS_FILE "$OUT/make-pass.log" && ! grep -q test-only-pass "$OUT/make-pass.log" &&
    ! grep -q cmake "$OUT/make-pass.log" && pass "make release SIGN_PASS=... is refused" ||
    fail "make release SIGN_PASS=...: $(cat "$OUT/make-pass.log")"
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
(umask 077 && echo test-only-pass >"$OUT/pass")   # a line, as an editor or echo leaves it
sign_with pkcs12-file SIGN_PKCS12="$OUT/signer.p12" SIGN_PASS_FILE="$OUT/pass"
if [ -f "$OUT/pem/vq3k-setup.exe" ]; then
  osslsigncode verify -in "$OUT/pem/vq3k-setup.exe" >"$OUT/plain-verify.log" 2>&1 &&
    fail "a self-signed signature verifies without -CAfile" ||
    pass "a self-signed signature needs -CAfile (as README says)"
fi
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
  if VQ3K_WIN_BUILD="$OUT/e2e-win" bash "$ROOT/tests/e2e/run-e2e.sh" "$OUT/e2e" Roads.FreshInstall; then
    pass "the signed exe installs (e2e Roads.FreshInstall)"
  else
    fail "e2e Roads.FreshInstall with the signed exe"
  fi
fi

if [ $failures -ne 0 ]; then echo "signing-test: $failures check(s) FAILED" >&2; exit 1; fi
echo "signing-test: all checks passed"
