#!/usr/bin/env bash
# The preview's pipeline on the sample mails: tools/split_mail.py, then the
# host stand-in running the real Varnook.dll with a settings file beside it.
# Compares what the viewer (or a reply) would show, decoded from code page 932.
# Usage: preview_samples_test.sh SOURCE_DIR BIN_DIR WINEPREFIX
set -euo pipefail
src=$1
bin=$2
prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# check NAME MAIL INI [--reply] <<< expected text (UTF-8, LF line ends)
check() {
  local name=$1 mail=$2 ini=$3 dir="$work/$1"
  shift 3
  local expected actual
  expected=$(cat)
  mkdir -p "$dir"
  cp "$bin/Varnook.dll" "$dir/Varnook.dll"
  printf '%b' "$ini" >"$dir/Varnook.ini"
  python3 "$src/tools/split_mail.py" "$src/samples/$mail" "$dir"
  sh "$src/cmake/wine-run.sh" "$prefix" "$bin/varnook-host.exe" \
    "$(windows_path "$dir/Varnook.dll")" "$(windows_path "$dir/header")" "$(windows_path "$dir/body")" \
    "$(windows_path "$dir/mimetype")" "$(windows_path "$dir/shown")" "$@"
  actual=$(python3 -c 'import sys; sys.stdout.write(open(sys.argv[1], "rb").read().decode("cp932").replace("\r\n", "\n"))' "$dir/shown")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL $name" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check folded-and-repeated received.eml '[main]\r\nnoheader=1\r\nn=4\r\n00=Received\r\n01=Subject\r\n02=Cc\r\n03=X-Mailer\r\n' <<'EXPECTED'
Received: from relay2.example.net (relay2.example.net [198.51.100.7])
Received: from relay1.example.net (relay1.example.net [198.51.100.6])
Received: from [203.0.113.45] (unknown [203.0.113.45])
Subject: Minutes of the site meeting, with the list of open
Cc: dave@example.org
Cc: erin@example.org
X-Mailer: 

Hi all,

the minutes are below. Open points:

1. Scaffolding on the east side: Carol, by Friday.
2. Delivery of the roof tiles: moved to 21 January.

Bob
EXPECTED

check multipart-quoted-printable multipart.eml '[main]\r\nn=2\r\n00=Subject\r\n01=X-Mailer\r\n' <<'EXPECTED'
Subject: =?UTF-8?Q?Caf=C3=A9_tomorrow?=

Hello Alice,

the cafe on Rue Lepic opens at 9:00, see you there.
明日もよろしくお願いします。

Frank
EXPECTED

check japanese-reply japanese.eml '[main]\r\nn=2\r\n00=Subject\r\n01=From\r\n' --reply <<'EXPECTED'
=?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp> wrote:
> 山田様
> 
> お世話になっております。鈴木です。
> 
> 明日の打ち合わせは十時から第二会議室で行います。
> 資料は当日お配りします。
> 
> よろしくお願いいたします。
> 
> 鈴木 一郎
EXPECTED

exit $((failures > 0))
