#!/bin/sh
# Runs a Windows program under Wine in the given private prefix, in the
# project's Wine environment (cmake/wine-env.sh).
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
WINEPREFIX=$1
shift
. "$(dirname "$0")/wine-env.sh"
exec wine "$@"
