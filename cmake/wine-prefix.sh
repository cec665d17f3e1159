#!/bin/sh
# Creates the private Wine prefix once (null display driver, so that windows
# and dialogs work without an X server), or stops its wine server.
# Usage: wine-prefix.sh init|stop PREFIX
set -eu
action=$1
WINEPREFIX=$2
. "$(dirname "$0")/wine-env.sh"

use_null_display_driver() {
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
}

case "$action" in
init) create_wine_prefix use_null_display_driver ;;
stop) stop_wine_server ;;
*)
  echo "usage: $0 init|stop PREFIX" >&2
  exit 2
  ;;
esac
