# preview-steps.sh -- sourced (bash): the steps of a preview, shared by scripts/preview.sh and its test.

preview_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# preview_prepare WORK BIN_DIR MAIL [CODE_PAGE]: a fresh folder WORK holding a
# private copy of BIN_DIR's Varnook.dll and the mail split as the client hands
# it over (header, body, mimetype) and as it reads the sender for a reply's
# attribution (sender), its texts in CODE_PAGE (932 unless given). The caller
# puts WORK/Varnook.ini beside the DLL.
preview_prepare() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$2/Varnook.dll" "$1/Varnook.dll"
  python3 "$preview_root/tools/split_mail.py" "$3" "$1" "${4:-932}"
}

# preview_code_page PREFIX: prints the ANSI code page Windows has in the
# locale of the environment (VARNOOK_WINE_LOCALE, ja_JP.UTF-8 unless set), as
# the prefix of that locale records it.
preview_code_page() {
  sh "$preview_root/cmake/wine-run.sh" "$1" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' \
    /v ACP 2>/dev/null | tr -d '\r' | awk '$1 == "ACP" { print $3 }'
}

# preview_show WORK BIN_DIR PREFIX VIEW: runs BIN_DIR's host stand-in in the
# Wine prefix on the mail in WORK and writes what the client would show into
# WORK/VIEW: "viewer" for the viewer's text, "reply" for a reply's.
preview_show() {
  local work=$1 bin=$2 prefix=$3 view=$4 windows mode=()
  windows=$(sh "$preview_root/cmake/wine-run.sh" "$prefix" winepath -w "$work")
  [ "$view" = viewer ] || mode=(--reply "$windows\\sender")
  sh "$preview_root/cmake/wine-run.sh" "$prefix" "$bin/varnook-host.exe" "$windows\\Varnook.dll" \
    "$windows\\header" "$windows\\body" "$windows\\mimetype" "$windows\\$view" "${mode[@]}"
}
