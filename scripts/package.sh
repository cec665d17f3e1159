#!/usr/bin/env bash
# Builds the release Varnook.dll and packs it with its readme into
# build/release/Varnook-VERSION-win32.zip, ready to hand to a Windows user.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Varnook
version=$(bash scripts/project-version.sh)
mkdir -p build/release
zip="build/release/Varnook-${version}-win32.zip"
python3 tools/make_release.py "$zip" build/windows/bin/Varnook.dll release/readme.txt
echo "release: $(pwd)/$zip"
unzip -l "$zip"
