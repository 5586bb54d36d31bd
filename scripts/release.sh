#!/usr/bin/env bash
# Puts the release together: DIST/vq3k-setup.exe, signed with Authenticode when a
# certificate is given, DIST/SHA256SUMS over it and DIST/SOURCE, the commit it was
# built from.
#
#   scripts/release.sh SETUP_EXE DIST
#   scripts/release.sh --check             only the checks of the source tree and of the
#                                          signing files (below), before a build
#
# The source tree (the git work tree this script lies in, or RELEASE_SOURCE): a tree
# with uncommitted changes, untracked files included, is refused, since the exe would
# be built from what no commit holds; RELEASE_DIRTY=1 builds it anyway, with a warning,
# and DIST/SOURCE says so. So is a folder that is no git work tree.
#
# Signing (osslsigncode, SHA-256), from the environment:
#   SIGN_CERT=FILE SIGN_KEY=FILE     the certificate (its chain: the signer's certificate
#                                    first, then the intermediate ones) and its private
#                                    key, PEM
#   SIGN_PKCS12=FILE                 or a PKCS#12 file, with its password in
#     SIGN_PASS_FILE=FILE            a file (its first line), or
#     SIGN_PASS                      the environment (never on make's command line)
#   SIGN_TIMESTAMP=URL               optional: an RFC 3161 time-stamp server, so that
#                                    the signature stays valid after the certificate expires
# Without a certificate the exe is copied as it is, and the script says it is unsigned.
# From make, the files' paths come word for word as the shell passed them
# (VQ3K_GIVEN_SIGN_CERT and the like) and a relative one is taken from the folder make
# was started in (VQ3K_START_DIR); run directly, from the environment and the current
# folder. Each file is checked before the build: present, readable, the certificate and
# the key in PEM form and of one pair.
# The password is never printed; it is handed to osslsigncode in a file only this user
# can read, never on its command line (which every user of the machine can list).
set -euo pipefail
SOURCE="${RELEASE_SOURCE:-$(cd "$(dirname "$0")/.." && pwd)}"

# Prints "COMMIT" or "COMMIT with uncommitted changes" for DIST/SOURCE; refuses (exit
# status 1) a tree with changes, or no git work tree, unless RELEASE_DIRTY=1.
source_state() {
  local commit changes
  if ! commit=$(git -C "$SOURCE" rev-parse --verify -q HEAD 2>/dev/null); then
    if [ "${RELEASE_DIRTY:-}" != 1 ]; then
      echo "release: $SOURCE is no git work tree with a commit: the release could not name its source" >&2
      echo "release: build from a clone, or set RELEASE_DIRTY=1 to build it anyway" >&2
      return 1
    fi
    echo "release: WARNING: $SOURCE is no git work tree; the release names no commit (RELEASE_DIRTY=1)" >&2
    echo "unknown (not a git work tree)"
    return 0
  fi
  changes=$(git -C "$SOURCE" status --porcelain --untracked-files=normal)
  if [ -z "$changes" ]; then
    echo "$commit"
    return 0
  fi
  if [ "${RELEASE_DIRTY:-}" != 1 ]; then
    echo "release: the tree has uncommitted changes; a release is built from a commit:" >&2
    printf '%s\n' "$changes" | head -n 10 | sed 's/^/release:   /' >&2
    [ "$(printf '%s\n' "$changes" | wc -l)" -le 10 ] || echo "release:   ..." >&2
    echo "release: commit them (or stash them), or set RELEASE_DIRTY=1 to build anyway" >&2
    return 1
  fi
  echo "release: WARNING: built from $commit WITH UNCOMMITTED CHANGES (RELEASE_DIRTY=1)" >&2
  echo "$commit with uncommitted changes"
}

# A signing file's path: as make was given it, from the folder make was started in; run
# otherwise (a test sets SIGN_CERT in its own environment), the variable as it is.
resolve_given() {
  local name="$1" given="VQ3K_GIVEN_$1" value
  if [ -n "${!given:-}" ]; then value="${!given}"; else value="${!name:-}"; fi
  case "$value" in
    '' | /*) ;;
    *) value="${VQ3K_START_DIR:-$PWD}/$value" ;;
  esac
  printf -v "$name" '%s' "$value"
}
for name in SIGN_CERT SIGN_KEY SIGN_PKCS12 SIGN_PASS_FILE; do resolve_given "$name"; done

signing_fail() {
  echo "release: $*" >&2
  echo "release: no release was made" >&2
  exit 1
}

# The signing files: sets sign=(...) for osslsigncode, or leaves it empty; refuses
# (exit status 1) a file that is missing, unreadable or not what its variable names.
sign=()
check_signing() {
  local given
  if [ -n "${SIGN_PKCS12:-}" ]; then
    [ -z "${SIGN_CERT:-}${SIGN_KEY:-}" ] || signing_fail "give SIGN_PKCS12 or SIGN_CERT with SIGN_KEY, not both"
    [ -f "$SIGN_PKCS12" ] && [ -r "$SIGN_PKCS12" ] || signing_fail "SIGN_PKCS12=$SIGN_PKCS12: no such readable file"
    sign=(-pkcs12 "$SIGN_PKCS12")
  elif [ -n "${SIGN_CERT:-}" ] || [ -n "${SIGN_KEY:-}" ]; then
    [ -n "${SIGN_CERT:-}" ] && [ -n "${SIGN_KEY:-}" ] || signing_fail "SIGN_CERT and SIGN_KEY must both name PEM files"
    for given in SIGN_CERT SIGN_KEY; do
      [ -f "${!given}" ] && [ -r "${!given}" ] || signing_fail "$given=${!given}: no such readable file"
    done
    grep -q -- '-----BEGIN CERTIFICATE-----' "$SIGN_CERT" ||
      signing_fail "SIGN_CERT=$SIGN_CERT holds no PEM certificate (-----BEGIN CERTIFICATE-----)"
    grep -q -- '-----BEGIN .*PRIVATE KEY-----' "$SIGN_KEY" ||
      signing_fail "SIGN_KEY=$SIGN_KEY holds no PEM private key (-----BEGIN ... PRIVATE KEY-----)"
    # An encrypted key is opened by osslsigncode with the password; it is not read here.
    local keyPublic
    if keyPublic="$(openssl pkey -pubout -in "$SIGN_KEY" -passin pass: 2>/dev/null)" &&
       [ "$(openssl x509 -noout -pubkey -in "$SIGN_CERT" 2>/dev/null)" != "$keyPublic" ]; then
      signing_fail "SIGN_KEY=$SIGN_KEY is not the key of the first certificate in SIGN_CERT=$SIGN_CERT"
    fi
    sign=(-certs "$SIGN_CERT" -key "$SIGN_KEY")
  fi
  if [ -n "${SIGN_PASS_FILE:-}" ]; then
    if [ -n "${SIGN_PASS:-}" ]; then signing_fail "give SIGN_PASS_FILE or SIGN_PASS, not both"; fi
    [ -f "$SIGN_PASS_FILE" ] && [ -r "$SIGN_PASS_FILE" ] ||
      signing_fail "SIGN_PASS_FILE=$SIGN_PASS_FILE is no readable file"
    [ -z "$(find "$SIGN_PASS_FILE" -perm /044)" ] ||
      echo "release: warning: $SIGN_PASS_FILE can be read by other users (chmod 600 it)" >&2
  fi
  return 0
}

if [ "${1:-}" = --check ]; then
  source_state >/dev/null
  check_signing
  exit 0
fi

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
# The host build's record of the manifest and folders the payload was packed from.
ORIGIN="${ORIGIN:-$ROOT/build/host/payload/origin.txt}"
EXE="${1:?usage: $0 SETUP_EXE DIST}"
DIST="${2:?usage: $0 SETUP_EXE DIST}"
NAME=vq3k-setup.exe
DESCRIPTION="VQ3K LITE 1.6B Installation"

[ -f "$EXE" ] || { echo "release: $EXE is missing (make cross)" >&2; exit 1; }
state=$(source_state)
check_signing

# The release is put together in a folder of its own and moves into DIST only when it
# is whole: a failed release leaves the last one in DIST as it was.
mkdir -p "$DIST"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/dist"
if [ ${#sign[@]} -eq 0 ]; then
  cp "$EXE" "$work/dist/$NAME"
  signed="UNSIGNED (set SIGN_CERT and SIGN_KEY, or SIGN_PKCS12 and SIGN_PASS_FILE, to sign it)"
else
  if [ -n "${SIGN_PASS_FILE:-}" ] || [ -n "${SIGN_PASS:-}" ]; then
    pass="${SIGN_PASS:-}"
    if [ -n "${SIGN_PASS_FILE:-}" ]; then IFS= read -r pass <"$SIGN_PASS_FILE" || true; fi
    (umask 077 && printf '%s' "$pass" >"$work/pass")
    unset pass
    sign+=(-readpass "$work/pass")
  fi
  [ -z "${SIGN_TIMESTAMP:-}" ] || sign+=(-ts "$SIGN_TIMESTAMP")
  if ! osslsigncode sign "${sign[@]}" -h sha256 -n "$DESCRIPTION" -in "$EXE" \
       -out "$work/$NAME" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "release: signing failed" >&2
    exit 1
  fi
  mv "$work/$NAME" "$work/dist/$NAME"
  signed="signed (Authenticode, SHA-256$([ -z "${SIGN_TIMESTAMP:-}" ] || echo ", time-stamped"))"
fi
printf 'vq3k-setup.exe built from commit %s\n' "$state" >"$work/dist/SOURCE"
# A maker's payload (make release MANIFEST=... FILES=...) is named with its manifest.
if [ -n "${ORIGIN:-}" ] && [ -f "$ORIGIN" ] && ! grep -q "^manifest.$ROOT/product/manifest.txt\$" "$ORIGIN"; then
  sed -n 's/^manifest\t/payload packed from the manifest /p; s/^from\t/  with files from /p' "$ORIGIN" >>"$work/dist/SOURCE"
fi
(cd "$work/dist" && sha256sum "$NAME" >SHA256SUMS)
for file in "$NAME" SHA256SUMS SOURCE; do
  cp "$work/dist/$file" "$DIST/$file.new" || { echo "release: cannot write in $DIST" >&2; exit 1; }
done
for file in "$NAME" SHA256SUMS SOURCE; do mv -f "$DIST/$file.new" "$DIST/$file"; done
echo "release: $DIST/$NAME is $signed"
cat "$DIST/SHA256SUMS" "$DIST/SOURCE"
