#!/bin/sh
# Creates the private Wine prefix once (32-bit, null display driver so that
# windows and dialogs work without an X server), or stops its wine server.
# Usage: wine-prefix.sh init|stop PREFIX
set -eu
action=$1
export WINEPREFIX="$2"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=ja_JP.UTF-8

case "$action" in
init)
  if [ ! -f "$WINEPREFIX/.varnook-ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # Wine's background processes inherit the standard streams; keep them off
    # CTest's pipes or it waits for them.
    wine wineboot -i </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    # The display driver is read when the server starts.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.varnook-ready"
  fi
  ;;
stop)
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 init|stop PREFIX" >&2
  exit 2
  ;;
esac
