#!/usr/bin/env bash
# Builds Varnook.dll twice, in two build folders of different names, and
# checks that both are byte for byte the same.
set -euo pipefail
cd "$(dirname "$0")/.."

built=()
for tree in repro-a repro-second-tree; do
  dir="build/$tree"
  rm -rf "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$dir" --target Varnook >/dev/null
  built+=("$dir/bin/Varnook.dll")
done

if cmp -s "${built[0]}" "${built[1]}"; then
  echo "reproducible: ${built[0]} and ${built[1]} are identical ($(stat -c %s "${built[0]}") bytes, sha256 $(sha256sum "${built[0]}" | cut -c1-16))"
else
  echo "NOT reproducible: ${built[0]} and ${built[1]} differ" >&2
  cmp "${built[0]}" "${built[1]}" | head -5 >&2 || true
  exit 1
fi
