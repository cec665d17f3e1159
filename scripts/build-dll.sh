#!/usr/bin/env bash
# Builds Varnook.dll for 32-bit Windows and says where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Varnook
echo "Varnook.dll: $(pwd)/build/windows/bin/Varnook.dll"
