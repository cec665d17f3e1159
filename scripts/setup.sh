#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent and
# non-interactive: when everything is present it changes nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386
  locales fonts-ipafont-gothic zip unzip python3
  xvfb fonts-wine  # scripts/dialog-picture.sh draws the settings dialog on a virtual screen
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine tests run with the Japanese locale so that the ANSI code page is 932,
# and some also with the English one (code page 1252); the decoded fields
# also in the Russian (1251), Polish (1250), simplified Chinese (936) and
# Korean (949) ones. localedef adds one
# locale to the archive and leaves the others alone; locale-gen would rebuild
# the archive, and programs running meanwhile could miss their locale.
for locale in ja_JP en_US ru_RU pl_PL zh_CN ko_KR; do
  if ! locale -a 2>/dev/null | grep -qiE "^$locale\.utf-?8\$"; then
    if ! grep -qE "^$locale\.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$locale.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo_cmd[@]}" localedef -i "$locale" -c -f UTF-8 -A /usr/share/locale/locale.alias "$locale.UTF-8"
  fi
done
