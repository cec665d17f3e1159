#!/usr/bin/env bash
# Prints the plug-in's version as project() in CMakeLists.txt gives it, for
# the scripts that name the release or check the docs.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Varnook VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "project-version.sh: no project(Varnook VERSION ...) in CMakeLists.txt" >&2; exit 1; }
echo "$version"
