#!/usr/bin/env bash
# Runs every test: installs what is missing, checks the docs against the
# scripts, builds the native, sanitizer and Windows trees and runs their tests
# (the Windows ones under Wine), checks that the release DLL builds to the same
# bytes twice and packs into the release zip, and runs each fuzz target for a
# while.
# VARNOOK_FUZZ_SECONDS sets the fuzzing time per target (default 60; 0 only
# replays the seed corpus).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-docs.sh
bash scripts/check-includes.sh

ctest_tests=0
for preset in native native-asan windows; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: test"
  log="build/$preset/ctest-summary.log"
  ctest --preset "$preset" | tee "$log"
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  ctest_tests=$((ctest_tests + ${count:-0}))
done

echo "== the release DLL builds to the same bytes twice"
bash scripts/check-reproducible.sh
echo "== the release package holds the DLL just built and its readme"
bash scripts/package.sh >/dev/null
python3 - "build/release/Varnook-$(bash scripts/project-version.sh)-win32.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    names = archive.namelist()
    assert names == ["Varnook/Varnook.dll", "Varnook/readme.txt"], names
    assert archive.read("Varnook/Varnook.dll") == open("build/windows/bin/Varnook.dll", "rb").read()
    assert archive.read("Varnook/readme.txt").startswith(b"\xef\xbb\xbf")
print("release package: Varnook.dll and readme.txt")
PY
bash scripts/fuzz.sh "${VARNOOK_FUZZ_SECONDS:-60}"

# Every step above stops the run on a failure, so reaching here means all passed.
echo "CTest: $ctest_tests passed, 0 failed"
