#!/usr/bin/env bash
# Installs, with apt, every package the build and the tests need that this machine lacks.
# Safe to run again: it only installs what is missing. Needs root (or sudo) on Debian.
set -euo pipefail

PACKAGES=(
  cmake make g++ libgtest-dev libjpeg62-turbo-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine wine64 xvfb x11-utils imagemagick fonts-liberation fonts-wine
  dpkg-dev
  clang libclang-rt-14-dev
  gzip zopfli xz-utils zstd time
  osslsigncode openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
