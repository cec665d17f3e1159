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
# VARNOOK_WINE_LOCALE, which a CTest test sets in its environment, asks for
# another (en_US.UTF-8: code page 1252). Such a locale gets a prefix of its
# own beside the given one (PREFIX-en_US): the code page is each process's
# own, but every Wine process rewrites the prefix's locale-bound registry
# (code pages, font substitutes, international settings) to its own locale as
# it starts, so two locales in one prefix would keep undoing each other while
# tests of both run at once.
VARNOOK_WINE_LOCALE=${VARNOOK_WINE_LOCALE:-ja_JP.UTF-8}
if [ "$VARNOOK_WINE_LOCALE" != ja_JP.UTF-8 ]; then
  WINEPREFIX="$WINEPREFIX-${VARNOOK_WINE_LOCALE%%.*}"
fi
export LC_ALL="$VARNOOK_WINE_LOCALE"
# VARNOOK_WINE_USER_LOCALE, set too, gives the user a locale apart from the
# system's, as a user who picked another region's formats on a Japanese
# Windows: Wine takes the system's locale (and the ANSI code page) from
# LC_CTYPE and the user's from LC_MESSAGES. The user's locale is part of the
# prefix's international settings that a process rewrites as it starts, so it
# gets a prefix of its own too (PREFIX-user-en_US).
if [ -n "${VARNOOK_WINE_USER_LOCALE:-}" ]; then
  WINEPREFIX="$WINEPREFIX-user-${VARNOOK_WINE_USER_LOCALE%%.*}"
  unset LC_ALL
  export LANG="$VARNOOK_WINE_LOCALE" LC_CTYPE="$VARNOOK_WINE_LOCALE" LC_MESSAGES="$VARNOOK_WINE_USER_LOCALE"
fi

# create_wine_prefix [CONFIGURE...]: creates $WINEPREFIX once, runs the given
# command (settings of the caller's own, such as registry entries) in it, and
# marks it ready; does nothing when it is ready already. The marker's name
# changes when every prefix needs a new setting, so that one made before is
# made again.
create_wine_prefix() {
  [ ! -f "$WINEPREFIX/.varnook-ready-2" ] || return 0
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # Wine's background processes inherit the standard streams; keep them off
  # CTest's pipes or it waits for them.
  {
    wine wineboot -i
    # A program that crashes gets Wine's debugger, whose dialog nobody can
    # close on the invisible desktop: it would wait for CTest's time-out.
    # Without the dialog the debugger prints the backtrace and ends it.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    if [ $# -gt 0 ]; then "$@"; fi
    # Registry settings such as the display driver are read when the server starts.
    wineserver -k || true
    wineserver -w || true
  } </dev/null >/dev/null 2>&1
  touch "$WINEPREFIX/.varnook-ready-2"
}

# Stops the wine server of $WINEPREFIX and waits until it is gone.
stop_wine_server() {
  {
    wineserver -k || true
    wineserver -w || true
  } </dev/null >/dev/null 2>&1
}
