#!/usr/bin/env bash
# Runs every test: installs what is missing, builds both trees, and runs the
# native unit tests and the Windows tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-docs.sh

for preset in native native-asan windows; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: test"
  ctest --preset "$preset"
done

echo "== the release DLL builds to the same bytes twice"
bash scripts/check-reproducible.sh
bash scripts/fuzz.sh "${VARNOOK_FUZZ_SECONDS:-60}"  # 60 s per fuzz target; VARNOOK_FUZZ_SECONDS=0 replays the seeds only
