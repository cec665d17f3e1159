#!/usr/bin/env bash
# Measures what the Date's local time costs a mail shown, under Wine: the
# release Varnook.dll's viewer block with decode, unfold and ignorecase, with
# localdate and without, mail by mail in one run (and with every switch off),
# then the Windows clock's system calls one by one. The reader is in New York,
# so the mail's Date (+0900) gets its local time.
# Usage: scripts/bench-readable.sh [MAILS [ROUNDS]]
# VARNOOK_BUILD_DIR names an already configured Windows tree (default: the
# windows preset's build/windows). VARNOOK_WINE_LOCALE runs Windows in another
# locale than ja_JP.UTF-8, in a prefix of its own (en_US.UTF-8: code page
# 1252, where the decoded fields are written in 1252).
set -euo pipefail
cd "$(dirname "$0")/.."
mails=${1:-2000}
rounds=${2:-5}

build=${VARNOOK_BUILD_DIR:-}
if [ -z "$build" ]; then
  bash scripts/setup.sh
  cmake --preset windows >/dev/null
  build=build/windows
fi
cmake --build "$build" --target Varnook varnook_readable_bench >/dev/null

# A prefix of its own: the test runs stop the wine server of theirs.
prefix="$(cd "$build" && pwd)/wineprefix-bench"
sh cmake/wine-prefix.sh init "$prefix"
TZ=America/New_York sh cmake/wine-run.sh "$prefix" "$build/bin/varnook_readable_bench.exe" "$mails" "$rounds"
sh cmake/wine-prefix.sh stop "$prefix"
