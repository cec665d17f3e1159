#!/usr/bin/env bash
# Shows what the mail client shows for a mail with Varnook loaded: the viewer
# (the block of chosen header lines, then the body), then a reply that quotes
# it, as the plug-in leaves it. Builds what is needed, then runs the host
# stand-in (varnook-host.exe) under Wine on a private copy of Varnook.dll in
# build/preview/, with its settings file beside it.
#
# Usage: bash scripts/preview.sh [MAIL.eml] [--fields Subject,From] [--show-missing]
#                                [--decode] [--unfold] [--ignore-case] [--local-date]
#                                [--short-lists] [--sender]
#                                [--ini FILE] [--locale LOCALE] [--raw] [--viewer | --reply]
#   MAIL.eml        the mail (any line ends); default samples/japanese.eml
#   --fields LIST   the chosen header fields, comma-separated, in order
#                   (default Subject,From)
#   --show-missing  a chosen field the mail lacks still gets a "Name: " line
#   --decode        [display] decode=1: MIME encoded words shown decoded
#   --unfold        [display] unfold=1: a folded field shown on one line
#   --ignore-case   [display] ignorecase=1: names match regardless of case
#   --local-date    [display] localdate=1: a Date also in this computer's time
#                   (Wine's zone follows TZ: TZ=Asia/Tokyo bash scripts/preview.sh ...)
#   --short-lists   [display] shortlists=1: a long address list shows its first
#                   three addresses and the count of the rest
#   --sender        [display] sender=1: the receiving provider's
#                   Authentication-Results as one short line, a Reply-To only
#                   when it names an address no From names
#   --ini FILE      use this settings file (it may hold [display]) instead of
#                   the options above
#   --locale LOCALE run Windows in this locale (ja_JP.UTF-8 unless given; say
#                   ru_RU.UTF-8 or en_US.UTF-8): its ANSI code page (932,
#                   1251, 1252, ...) is the one the client shows its texts
#                   in, so the mail's body and the output are read in it
#   --raw           print the exact bytes (in that code page, CRLF) instead of UTF-8
#   --viewer        show the viewer only
#   --reply         show the reply only
# Build output goes to stderr; only the preview goes to stdout.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/preview-steps.sh

usage() {
  sed -n '8,36s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

mail=samples/japanese.eml
fields=Subject,From
fields_given=0
show_missing=0
decode=0
unfold=0
ignore_case=0
local_date=0
short_lists=0
sender=0
ini=
locale=ja_JP.UTF-8
raw=0
views=(viewer reply)
while [ $# -gt 0 ]; do
  case $1 in
  --fields)
    [ $# -ge 2 ] || usage
    fields=$2
    fields_given=1
    shift 2
    ;;
  --show-missing) show_missing=1; shift ;;
  --decode) decode=1; shift ;;
  --unfold) unfold=1; shift ;;
  --ignore-case) ignore_case=1; shift ;;
  --local-date) local_date=1; shift ;;
  --short-lists) short_lists=1; shift ;;
  --sender) sender=1; shift ;;
  --ini)
    [ $# -ge 2 ] || usage
    ini=$2
    shift 2
    ;;
  --locale)
    [ $# -ge 2 ] || usage
    locale=$2
    shift 2
    ;;
  --raw) raw=1; shift ;;
  --viewer) views=(viewer); shift ;;
  --reply) views=(reply); shift ;;
  -h | --help) usage ;;
  -*) echo "preview.sh: unknown option $1" >&2; usage ;;
  *) mail=$1; shift ;;
  esac
done
display=$((decode + unfold + ignore_case + local_date + short_lists + sender))
if [ -n "$ini" ] && { [ $fields_given -eq 1 ] || [ $show_missing -eq 1 ] || [ $display -gt 0 ]; }; then
  echo "preview.sh: --ini replaces --fields, --show-missing, --decode, --unfold, --ignore-case, --local-date, --short-lists and --sender; give one or the other" >&2
  exit 2
fi
[ -f "$mail" ] || { echo "preview.sh: no such mail: $mail" >&2; exit 2; }
[ -z "$ini" ] || [ -f "$ini" ] || { echo "preview.sh: no such settings file: $ini" >&2; exit 2; }
mail=$(realpath "$mail")
[ -z "$ini" ] || ini=$(realpath "$ini")

{
  bash scripts/setup.sh
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target Varnook varnook-host
} >&2
if ! locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}"; then
  echo "preview.sh: the system has no locale $locale (localedef -i ${locale%%.*} -f UTF-8 $locale adds it)" >&2
  exit 2
fi
# cmake/wine-env.sh runs Windows in this locale, in a prefix of its own.
export VARNOOK_WINE_LOCALE=$locale
prefix="$root/build/windows/wineprefix"
sh cmake/wine-prefix.sh init "$prefix" >&2
code_page=$(preview_code_page "$prefix")
[ -n "$code_page" ] || { echo "preview.sh: cannot tell the ANSI code page of $locale" >&2; exit 2; }

work="$root/build/preview"
bin="$root/build/windows/bin"
preview_prepare "$work" "$bin" "$mail" "$code_page"

# The settings file, as the plug-in's own dialog would write it: section
# "main", names in the ANSI code page, CRLF line ends; then "display" when
# asked.
if [ -n "$ini" ]; then
  cp "$ini" "$work/Varnook.ini"
else
  {
    printf '[main]\r\nnoheader=%d\r\n' "$show_missing"
    IFS=, read -r -a names <<<"$fields"
    printf 'n=%d\r\n' "${#names[@]}"
    for i in "${!names[@]}"; do
      printf '%02d=%s\r\n' "$i" "${names[$i]}"
    done
    # Without a display option the file has no [display], as before.
    if [ $display -gt 0 ]; then
      printf '[display]\r\ndecode=%d\r\nunfold=%d\r\nignorecase=%d\r\n' "$decode" "$unfold" "$ignore_case"
      # As the plug-in saves it: localdate, shortlists and sender only once on.
      [ $local_date -eq 0 ] || printf 'localdate=1\r\n'
      [ $short_lists -eq 0 ] || printf 'shortlists=1\r\n'
      [ $sender -eq 0 ] || printf 'sender=1\r\n'
    fi
  } | iconv -f UTF-8 -t "CP$code_page" >"$work/Varnook.ini"
fi

show() {
  if [ $raw -eq 1 ]; then
    cat "$1"
  else
    python3 -c '
import sys
text = open(sys.argv[1], "rb").read().decode("cp" + sys.argv[2], errors="replace")
sys.stdout.write(text.replace("\r\n", "\n"))
' "$1" "$code_page"
  fi
}

for view in "${views[@]}"; do
  preview_show "$work" "$bin" "$prefix" "$view"
  if [ ${#views[@]} -gt 1 ]; then
    case $view in
    viewer) echo "===== the viewer: Varnook's header block, then the body =====" ;;
    reply) printf '\n===== a reply to it, as Varnook leaves it =====\n' ;;
    esac
  fi
  show "$work/$view"
done
