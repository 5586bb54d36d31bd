#!/usr/bin/env bash
# A maker's own payload for make exe|payload|cross|release|host: MANIFEST= and FILES=,
# checked before anything is built and handed to CMake word for word.
#
#   scripts/maker-inputs.sh check          checks MANIFEST and FILES (exit status 1 with a
#                                          message naming the variable and the fix)
#   scripts/maker-inputs.sh configure DIR  checks them, then configures the host build
#                                          tree DIR with them (empty: the default product)
#
# The Makefile exports the values as the shell passed them (VQ3K_GIVEN_MANIFEST,
# VQ3K_GIVEN_FILES: a space or a dollar sign in a path stays what it is) and the folder
# make was started in (VQ3K_START_DIR, before any -C), against which relative paths are
# taken. FILES names one folder, or several, searched in order: when the whole value is
# a folder it is that one folder (FILES="my product/files"); otherwise it is split into
# words as a shell splits them, so a folder whose name holds a space is quoted or
# escaped within the list (FILES='"my product/files" common'). Paths that CMake cannot
# carry (a semicolon, a line break) are refused. Without MANIFEST the default product
# (product/manifest.txt) is packed, and FILES alone is refused.
set -uo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
START="${VQ3K_START_DIR:-$PWD}"
GIVEN_MANIFEST="${VQ3K_GIVEN_MANIFEST-${MANIFEST:-}}"
GIVEN_FILES="${VQ3K_GIVEN_FILES-${FILES:-}}"

fail() {
  echo "make: $*" >&2
  echo "make: nothing was built" >&2
  exit 1
}

# The absolute form of a path given relative to the folder make was started in.
absolute_of() {
  case "$1" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "${START%/}/$1" ;;
  esac
}

# Refuses what CMake's lists cannot carry.
check_carriable() {
  local variable="$1" path="$2"
  case "$path" in
    *\;* | *$'\n'* | *$'\r'*)
      fail "$variable=$path: a path with a semicolon or a line break cannot be handed to CMake; rename or link the folder" ;;
  esac
}

# Where relative paths were looked for, for messages.
relative_note() {
  case "$1" in /*) ;; *) printf ' (a relative path is taken from the folder make was started in, %s)' "$START" ;; esac
}

MANIFEST_PATH=""
FILES_PATHS=()

resolve_manifest() {
  [ -n "$GIVEN_MANIFEST" ] || return 0
  MANIFEST_PATH="$(absolute_of "$GIVEN_MANIFEST")"
  check_carriable MANIFEST "$GIVEN_MANIFEST"
  if [ -d "$MANIFEST_PATH" ]; then
    fail "MANIFEST=$GIVEN_MANIFEST is a folder: give the manifest file in it (the list of BLOCK NAME DATE lines), for example MANIFEST=$GIVEN_MANIFEST/manifest.txt"
  fi
  [ -e "$MANIFEST_PATH" ] || fail "MANIFEST=$GIVEN_MANIFEST: no such file$(relative_note "$GIVEN_MANIFEST")"
  [ -f "$MANIFEST_PATH" ] || fail "MANIFEST=$GIVEN_MANIFEST is not a regular file"
  [ -r "$MANIFEST_PATH" ] || fail "MANIFEST=$GIVEN_MANIFEST cannot be read (its permissions)"
}

resolve_files() {
  [ -n "$GIVEN_FILES" ] || return 0
  [ -n "$GIVEN_MANIFEST" ] ||
    fail "FILES=$GIVEN_FILES is given without MANIFEST=: give the manifest that names the files too (MANIFEST=FILE FILES=DIR)"
  local words=() word folder
  if [ -d "$(absolute_of "$GIVEN_FILES")" ]; then
    words=("$GIVEN_FILES")
  else
    local split
    if ! split="$(printf '%s' "$GIVEN_FILES" | xargs -r printf '%s\n' 2>&1)"; then
      split="${split#xargs: }"
      fail "FILES=$GIVEN_FILES: ${split%%;*} (quote or escape a folder whose name holds a space: FILES='\"my product/files\" other')"
    fi
    mapfile -t words <<<"$split"
  fi
  for word in "${words[@]}"; do
    [ -n "$word" ] || continue
    check_carriable FILES "$word"
    folder="$(absolute_of "$word")"
    if [ ! -e "$folder" ]; then
      local hint=""
      [ ${#words[@]} -gt 1 ] && hint="; FILES=$GIVEN_FILES was split into ${#words[@]} folders (quote or escape a folder whose name holds a space)"
      fail "FILES: $word: no such folder$(relative_note "$word")$hint"
    fi
    [ -d "$folder" ] || fail "FILES: $word is a file, not a folder: give the folder that holds the product's files"
    [ -r "$folder" ] && [ -x "$folder" ] || fail "FILES: $word cannot be read (its permissions)"
    FILES_PATHS+=("$folder")
  done
}

mode="${1:-}"
case "$mode" in
  check)
    resolve_manifest
    resolve_files
    ;;
  configure)
    build="${2:?usage: $0 configure BUILD_DIR}"
    resolve_manifest
    resolve_files
    files_list="$(IFS=';'; printf '%s' "${FILES_PATHS[*]}")"
    cmake --preset host -S "$ROOT" -B "$build" \
      "-DVQ3K_MANIFEST=$MANIFEST_PATH" "-DVQ3K_FILES=$files_list" >/dev/null
    ;;
  *)
    echo "usage: $0 check | configure BUILD_DIR" >&2
    exit 2
    ;;
esac
