#!/usr/bin/env bash
# A maker's paths on make's command line, from a folder of his own whose path holds a
# space, with make -C into the tree:
#   - MANIFEST and FILES relative to that folder, a folder name with a space in FILES
#     (alone, and quoted within a list), and a dollar sign in a folder name reach the
#     host tree's configuration word for word (its payload/origin.txt names them);
#   - each mistake is refused before anything is built (no cmake runs), with a message
#     that names the variable: a missing manifest, a folder given as the manifest, FILES
#     without MANIFEST, a missing folder, a list split where a space was meant, a
#     misspelt setting, and for make release a missing or wrong signing file.
# Only the configuration is made, in OUTPUT_FOLDER/build: the tree's own build stays as
# it is.
#
#   tests/release/maker-inputs-test.sh OUTPUT_FOLDER
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:?usage: $0 OUTPUT_FOLDER}"
rm -rf "$OUT" && mkdir -p "$OUT" && OUT="$(cd "$OUT" && pwd)"
failures=0
fail() { echo "maker-inputs-test: FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { echo "maker-inputs-test: ok: $*"; }

MAKER="$OUT/my product"
mkdir -p "$MAKER/files" "$MAKER/more files" "$MAKER/price\$5"
echo "0 README.TXT 2024-05-01" >"$MAKER/manifest.txt"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VQ3K maker test" \
  -keyout "$MAKER/key.pem" -out "$MAKER/cert.pem" >"$OUT/openssl.log" 2>&1 ||
  { cat "$OUT/openssl.log" >&2; echo "maker-inputs-test: openssl failed" >&2; exit 1; }

# make -C ROOT ARGUMENT... from the maker's folder, as from a shell of his own (not
# with what the make running this test hands its recipes); its output in $OUT/make.log.
make_from_maker() {
  (cd "$MAKER" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u VQ3K_START_DIR \
    make -C "$ROOT" --no-print-directory BUILD="$OUT/build" "$@") >"$OUT/make.log" 2>&1
}

# The paths that reach the configuration.
accepted() {
  local description="$1" files="$2" expected="$3"
  if ! make_from_maker host-configure MANIFEST=manifest.txt "FILES=$files"; then
    fail "$description: refused: $(cat "$OUT/make.log")"
    return
  fi
  local origin
  origin="$(cat "$OUT/build/host/payload/origin.txt" 2>/dev/null)"
  if [ "$origin" = "$(printf 'manifest\t%s\n%s' "$MAKER/manifest.txt" "$expected")" ]; then
    pass "$description"
  else
    fail "$description: origin.txt holds: $origin"
  fi
}
accepted "a relative folder" files "$(printf 'from\t%s' "$MAKER/files")"
accepted "a folder with a space, alone" "more files" "$(printf 'from\t%s' "$MAKER/more files")"
accepted "a folder with a space, quoted in a list" 'files "more files"' \
  "$(printf 'from\t%s\nfrom\t%s' "$MAKER/files" "$MAKER/more files")"
accepted "a folder with a dollar sign" 'price$5' "$(printf 'from\t%s' "$MAKER/price\$5")"

# Refusals: the target, a part of the message, then make's arguments.
refused() {
  local description="$1" target="$2" message="$3"
  shift 3
  if make_from_maker "$target" "$@"; then
    fail "$description: accepted"
  elif ! grep -qF -- "$message" "$OUT/make.log"; then
    fail "$description: no \"$message\" in: $(cat "$OUT/make.log")"
  elif grep -q cmake "$OUT/make.log"; then
    fail "$description: something was built first: $(cat "$OUT/make.log")"
  else
    pass "$description"
  fi
}
refused "a missing manifest" payload "MANIFEST=manifst.txt: no such file (a relative path is taken from the folder make was started in, $MAKER)" \
  MANIFEST=manifst.txt
refused "a folder as the manifest" exe "MANIFEST=files is a folder: give the manifest file in it" MANIFEST=files
refused "FILES without MANIFEST" cross "FILES=files is given without MANIFEST=" FILES=files
refused "a missing folder" exe "FILES: file: no such folder" MANIFEST=manifest.txt FILES=file
refused "a list split at a space" exe "FILES=files more files was split into 3 folders" \
  MANIFEST=manifest.txt "FILES=files more files"
refused "a misspelt setting" release "SIGN_CRT is no setting of this build" SIGN_CRT=cert.pem SIGN_KEY=key.pem
refused "a missing certificate" release "SIGN_CERT=$MAKER/cert.pme: no such readable file" \
  RELEASE_DIRTY=1 SIGN_CERT=cert.pme SIGN_KEY=key.pem
refused "a key as the certificate" release "holds no PEM certificate" RELEASE_DIRTY=1 SIGN_CERT=key.pem SIGN_KEY=key.pem
refused "a missing manifest at a release" release "MANIFEST=none.txt: no such file" \
  RELEASE_DIRTY=1 MANIFEST=none.txt SIGN_CERT=cert.pem SIGN_KEY=key.pem

if [ "$failures" -eq 0 ]; then echo "maker-inputs-test: all passed"; else echo "maker-inputs-test: $failures FAILED" >&2; fi
[ "$failures" -eq 0 ]
