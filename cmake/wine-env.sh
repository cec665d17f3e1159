# wine-env.sh -- sourced: the Wine environment every Windows program of the project runs in.
#
# Set WINEPREFIX, then source this file (POSIX sh): it exports the rest of the
# environment and defines create_wine_prefix and stop_wine_server.
export WINEPREFIX
export WINEARCH=win32
export WINEDEBUG=-all
# Nothing shown or installed: no Mono or Gecko prompts, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# As on a Japanese Windows: the ANSI code page follows this locale (932).
export LC_ALL=ja_JP.UTF-8

# create_wine_prefix [CONFIGURE...]: creates $WINEPREFIX once, runs the given
# command (settings of the caller's own, such as registry entries) in it, and
# marks it ready; does nothing when it is ready already.
create_wine_prefix() {
  [ ! -f "$WINEPREFIX/.varnook-ready" ] || return 0
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # Wine's background processes inherit the standard streams; keep them off
  # CTest's pipes or it waits for them.
  {
    wine wineboot -i
    if [ $# -gt 0 ]; then "$@"; fi
    # Registry settings such as the display driver are read when the server starts.
    wineserver -k || true
    wineserver -w || true
  } </dev/null >/dev/null 2>&1
  touch "$WINEPREFIX/.varnook-ready"
}

# Stops the wine server of $WINEPREFIX and waits until it is gone.
stop_wine_server() {
  {
    wineserver -k || true
    wineserver -w || true
  } </dev/null >/dev/null 2>&1
}
