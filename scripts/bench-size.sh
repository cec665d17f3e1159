#!/usr/bin/env bash
# Reports the weight of the release Varnook.dll: its stripped size against the
# 128 KiB aim, its sections and imports, and what makes it up (largest
# symbols, and bytes per object file and runtime library from a link map).
# Usage: scripts/bench-size.sh
# VARNOOK_BUILD_DIR names an already configured Windows tree (default: the
# windows preset's build/windows). The symbols come from a second tree beside
# it, built from the same sources with the release flags but not stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
tools=i686-w64-mingw32
limit=$((128 * 1024))

build=${VARNOOK_BUILD_DIR:-}
if [ -z "$build" ]; then
  bash scripts/setup.sh
  cmake --preset windows >/dev/null
  build=build/windows
fi
cmake --build "$build" --target Varnook >/dev/null

stripped="$build/bench-size/Varnook.dll"
mkdir -p "$(dirname "$stripped")"
cp "$build/bin/Varnook.dll" "$stripped"
"$tools-strip" "$stripped"
size=$(stat -c %s "$stripped")
echo "== stripped Varnook.dll: $size bytes ($((size * 100 / limit))% of 128 KiB: $([ "$size" -le "$limit" ] && echo within || echo OVER))"
echo "== sections (size, hex)"
"$tools-objdump" -h "$stripped" | awk '$1 ~ /^[0-9]+$/ {printf "  %-10s %s\n", $2, $3}'
echo "== imported DLLs"
"$tools-objdump" -p "$stripped" | awk '/DLL Name:/ {print "  " $3}'

# The same compile flags as the release tree, no strip; the DLL's link writes
# its map beside it.
symbols="$build-symbols"
mkdir -p "$symbols"
map="$symbols/bin/Varnook.map"
release_flags=$(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:STRING=//p' "$build/CMakeCache.txt")
cmake -S . -B "$symbols" -G Ninja --toolchain cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=ReleaseSymbols \
  "-DCMAKE_CXX_FLAGS_RELEASESYMBOLS=$release_flags" "-DCMAKE_C_FLAGS_RELEASESYMBOLS=$release_flags" >/dev/null
cmake --build "$symbols" --target Varnook >/dev/null
echo "== largest symbols (bytes, type, name)"
# Section symbols (".rdata", ".eh_frame") and debug entries left out.
"$tools-nm" --size-sort -S -C "$symbols/bin/Varnook.dll" | awk '$3 !~ /^[Nn]$/ && $4 !~ /^\./' | tail -n 20 |
  while read -r address bytes type name; do printf "  %6d %s %s\n" "$((16#$bytes))" "$type" "$name"; done
echo "== bytes per origin in the loaded image (debug sections left out)"
python3 - "$map" <<'PY'
import collections, re, sys

lines = open(sys.argv[1]).read().split("\n")
lines = lines[next(i for i, l in enumerate(lines) if l.startswith("Linker script and memory map")):]
totals = collections.defaultdict(lambda: collections.Counter())
section, pending = None, None
for line in lines:
    top = re.match(r"^(\.[A-Za-z_$.]+)(\s|$)", line)
    if top:
        section = top.group(1)
        continue
    entry = re.match(r"^ (\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
    if entry:
        size, origin = int(entry.group(2), 16), entry.group(3)
    elif re.match(r"^ \S+$", line):
        pending = line
        continue
    else:
        wrapped = re.match(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if not (wrapped and pending):
            pending = None
            continue
        size, origin = int(wrapped.group(1), 16), wrapped.group(2)
    pending = None
    if section is None or section.startswith(".debug") or size == 0 or "." not in origin:
        continue
    if origin.startswith("/"):
        name = "runtime: " + re.sub(r"\(.*\)$", "", origin).rsplit("/", 1)[-1]
    else:
        name = re.sub(r"\.obj\)?$", "", origin.rsplit("/", 1)[-1].rsplit("(", 1)[-1])
    totals[name][section] += size
for name, sections in sorted(totals.items(), key=lambda item: -sum(item[1].values())):
    parts = " ".join(f"{s}={n}" for s, n in sections.most_common())
    print(f"  {sum(sections.values()):6d}  {name:28s} {parts}")
PY
