#!/usr/bin/env bash
# The long soak under Wine: varnook-soak.exe drives the release Varnook.dll
# through the client's lifecycle (load, start, mails, replies, forwards,
# settings dialogs, exit, unload) many times and prints its figures; it exits
# non-zero when a check fails. docs/reliability.md has a run's figures.
# Usage: scripts/soak.sh [ROUNDS [CYCLES [DIALOG_EVERY]]]
# Default: 10 cycles of 10,000 rounds, a dialog every 10 rounds (100,000 mails,
# each with a reply and a forward, and 10,000 dialog openings).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10000}
cycles=${2:-10}
dialog_every=${3:-10}

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Varnook varnook-soak >/dev/null

# Copies of the program and the DLL, so that a rebuild during the run does not
# pull them away; and a prefix of its own, which test runs do not stop.
work=build/windows/soak
rm -rf "$work"
mkdir -p "$work"
cp build/windows/bin/varnook-soak.exe build/windows/bin/Varnook.dll "$work/"
prefix="$(pwd)/build/windows/wineprefix-soak"
sh cmake/wine-prefix.sh init "$prefix"
samples="Z:$(pwd | tr / '\\')\\samples"
status=0
sh cmake/wine-run.sh "$prefix" "$work/varnook-soak.exe" --rounds "$rounds" --cycles "$cycles" \
  --dialog-every "$dialog_every" --samples "$samples" || status=$?
sh cmake/wine-prefix.sh stop "$prefix"
exit "$status"
