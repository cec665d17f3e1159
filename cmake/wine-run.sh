#!/bin/sh
# Runs a Windows program under Wine in the given private prefix, as on a
# Japanese Windows (ANSI code page 932), with nothing shown or installed.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=ja_JP.UTF-8
exec wine "$@"
