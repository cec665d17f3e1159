#!/usr/bin/env bash
# Measures what loading Varnook.dll costs the mail client, under Wine: load,
# bind, BKC_OnStart and unload of the release DLL against an empty DLL built
# the same way, as a ratio, with and without a settings file beside it.
# Usage: scripts/bench-load.sh [ITERATIONS [ROUNDS]]
# VARNOOK_BUILD_DIR names an already configured Windows tree (default: the
# windows preset's build/windows).
set -euo pipefail
cd "$(dirname "$0")/.."
iterations=${1:-200}
rounds=${2:-9}

build=${VARNOOK_BUILD_DIR:-}
if [ -z "$build" ]; then
  bash scripts/setup.sh
  cmake --preset windows >/dev/null
  build=build/windows
fi
cmake --build "$build" --target Varnook varnook_empty_plugin varnook_load_bench >/dev/null

# A prefix of its own: the test runs stop the wine server of theirs.
prefix="$(cd "$build" && pwd)/wineprefix-bench"
sh cmake/wine-prefix.sh init "$prefix"

work="$build/bench-load"
rm -rf "$work"
for setup in with-settings first-start; do
  mkdir -p "$work/$setup"
  cp "$build/bin/Varnook.dll" "$build/bin/VarnookEmpty.dll" "$work/$setup/"
done
# Five names and the show-missing flag, as a user's settings file holds them.
printf '[main]\r\nnoheader=1\r\nn=5\r\n00=Subject\r\n01=From\r\n02=To\r\n03=Cc\r\n04=Date\r\n' \
  >"$work/with-settings/Varnook.ini"

for setup in with-settings first-start; do
  echo "== $setup ($iterations loads per round, $rounds rounds)"
  sh cmake/wine-run.sh "$prefix" "$build/bin/varnook_load_bench.exe" \
    "$work/$setup/Varnook.dll" "$work/$setup/VarnookEmpty.dll" "$iterations" "$rounds"
done
sh cmake/wine-prefix.sh stop "$prefix"
