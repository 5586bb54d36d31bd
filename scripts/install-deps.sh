#!/usr/bin/env bash
# Installs, with apt, every package the build and the tests need that this machine lacks.
# Safe to run again: it only installs what is missing. Needs root (or sudo) on Debian.
# Then it makes the locales that the end-to-end suite starts Wine in (Debian ships them
# unmade): Japanese (ANSI code page 932) and Russian (1251).
set -euo pipefail

PACKAGES=(
  cmake make g++ libgtest-dev libjpeg62-turbo-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine wine64 xvfb x11-utils imagemagick fonts-liberation fonts-wine
  locales fonts-ipafont-gothic
  dpkg-dev
  clang libclang-rt-14-dev
  gzip zopfli xz-utils zstd time googletest
  gcovr
  osslsigncode openssl
)

LOCALES=(ja_JP ru_RU)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# `locale -a` spells them ja_JP.utf8; localedef takes a second or two each.
for name in "${LOCALES[@]}"; do
  locale -a 2>/dev/null | grep -qix "$name.utf-\?8" && continue
  echo "making the locale $name.UTF-8"
  $SUDO localedef -i "$name" -f UTF-8 "$name.UTF-8"
done
