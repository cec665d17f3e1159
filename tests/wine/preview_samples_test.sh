#!/usr/bin/env bash
# The preview's pipeline on the sample mails: the preview's own steps
# (scripts/preview-steps.sh: tools/split_mail.py, then the host stand-in
# running the real Varnook.dll with a settings file beside it). Compares the
# bytes the viewer (or a reply) would show with the expected text in the
# ANSI code page of the run's locale (code page 932 unless the check is run
# with VARNOOK_WINE_LOCALE set) with CRLF line ends, to the last byte.
# Usage: preview_samples_test.sh SOURCE_DIR BIN_DIR WINEPREFIX
set -euo pipefail
src=$1
bin=$2
prefix=$3
. "$src/scripts/preview-steps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# [VARNOOK_WINE_LOCALE=LOCALE] check NAME MAIL INI [viewer|reply] <<< expected
# text (UTF-8, LF line ends). MAIL is a file in samples/, or a path of its own.
check() {
  local name=$1 mail=$2 ini=$3 view=${4:-viewer} dir="$work/$1" code_page
  [[ $mail == /* ]] || mail=$src/samples/$mail
  code_page=$(preview_code_page "$prefix")
  preview_prepare "$dir" "$bin" "$mail" "$code_page"
  printf '%b' "$ini" >"$dir/Varnook.ini"
  python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.read().replace("\n", "\r\n").encode("cp" + sys.argv[1]))' \
    "$code_page" >"$dir/expected"
  preview_show "$dir" "$bin" "$prefix" "$view"
  if cmp -s "$dir/expected" "$dir/$view"; then
    echo "ok   $name"
  else
    echo "FAIL $name" >&2
    cmp "$dir/expected" "$dir/$view" >&2 || true
    diff <(iconv -f "CP$code_page" -t UTF-8 "$dir/expected") <(iconv -f "CP$code_page" -t UTF-8 "$dir/$view") >&2 || true
    failures=$((failures + 1))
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

# The reply to the Japanese sample, with or without the [display] switches:
# the quoted block is gone either way, and the attribution is the client's,
# its From decoded either way.
japanese_reply=$(cat <<'EXPECTED'
鈴木 一郎 <suzuki@example.jp> wrote:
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
)

check japanese-reply japanese.eml '[main]\r\nn=2\r\n00=Subject\r\n01=From\r\n' reply <<<"$japanese_reply"

# The [display] switches: the Japanese sample decoded, a reply that loses the
# decoded block, and a folded Subject unfolded with its name in lower case.
check japanese-decoded japanese.eml '[main]\r\nn=3\r\n00=Subject\r\n01=From\r\n02=To\r\n[display]\r\ndecode=1\r\nunfold=1\r\n' <<'EXPECTED'
Subject: 明日の打ち合わせについて
From: 鈴木 一郎 <suzuki@example.jp>
To: 山田 太郎 <yamada@example.com>

山田様

お世話になっております。鈴木です。

明日の打ち合わせは十時から第二会議室で行います。
資料は当日お配りします。

よろしくお願いいたします。

鈴木 一郎
EXPECTED

check japanese-decoded-reply japanese.eml '[main]\r\nn=2\r\n00=Subject\r\n01=From\r\n[display]\r\ndecode=1\r\nunfold=1\r\n' reply \
  <<<"$japanese_reply"

check unfolded-any-case received.eml '[main]\r\nn=2\r\n00=subject\r\n01=TO\r\n[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=1\r\n' <<'EXPECTED'
Subject: Minutes of the site meeting, with the list of open points and the dates we agreed
To: Alice <alice@example.com>, Carol <carol@example.org>

Hi all,

the minutes are below. Open points:

1. Scaffolding on the east side: Carol, by Friday.
2. Delivery of the roof tiles: moved to 21 January.

Bob
EXPECTED

# Today's shape: a provider's Received and ARC block and a mailing list's
# trace fill the first 105 lines; the fields stand below them, and the whole
# header is searched.
forwarded_body=$(cat <<'EXPECTED'
Hello all,

release candidate 2.4.0-rc1 is tagged and the builds are on the download
page. Please try it on your own setup and send a short report to this list
by Friday: what you ran, and whether anything broke.

The known issues are in the release notes.

よろしくお願いします。
Hanako
_______________________________________________
dev mailing list
dev@lists.example.org
https://lists.example.org/mailman/listinfo/dev
EXPECTED
)
check below-the-trace forwarded.eml '[main]\r\nn=4\r\n00=Subject\r\n01=From\r\n02=To\r\n03=Date\r\n' <<<"Subject: [dev] Release candidate 2.4.0-rc1: test reports wanted by
From: =?UTF-8?B?5L2Q6JekIOiKseWtkA==?= via dev <dev@lists.example.org>
To: dev@lists.example.org
Date: Tue, 14 Jan 2025 18:12:40 +0900

$forwarded_body"

check below-the-trace-decoded forwarded.eml '[main]\r\nn=3\r\n00=Subject\r\n01=From\r\n02=Reply-To\r\n[display]\r\ndecode=1\r\nunfold=1\r\n' <<<"Subject: [dev] Release candidate 2.4.0-rc1: test reports wanted by Friday
From: 佐藤 花子 via dev <dev@lists.example.org>
Reply-To: 佐藤 花子 <sato.hanako@example.jp>

$forwarded_body"

# The sender switch on the mailing-list mail: the provider's result on one
# short line, the ARC copy as stored, and a Reply-To that names another
# address than From.
check below-the-trace-sender forwarded.eml '[main]\r\nn=4\r\n00=Authentication-Results\r\n01=ARC-Authentication-Results\r\n02=From\r\n03=Reply-To\r\n[display]\r\ndecode=1\r\nunfold=0\r\nignorecase=0\r\nsender=1\r\n' <<<"Authentication-Results: mx.example.com; dkim=pass header.i=@lists.example.org; dkim=pass header.i=@example.jp; arc=pass; spf=pass smtp.mailfrom=\"dev-bounces+yamada.taro=example.com@lists.example.org\"; dmarc=pass header.from=lists.example.org
ARC-Authentication-Results: i=2; mx.example.com;
ARC-Authentication-Results: i=1; mail.lists.example.org;
From: 佐藤 花子 via dev <dev@lists.example.org>
Reply-To: 佐藤 花子 <sato.hanako@example.jp>

$forwarded_body"

check below-the-trace-reply forwarded.eml '[main]\r\nn=4\r\n00=Subject\r\n01=From\r\n02=To\r\n03=Date\r\n' reply <<'EXPECTED'
佐藤 花子 via dev <dev@lists.example.org> wrote:
> Hello all,
> 
> release candidate 2.4.0-rc1 is tagged and the builds are on the download
> page. Please try it on your own setup and send a short report to this list
> by Friday: what you ran, and whether anything broke.
> 
> The known issues are in the release notes.
> 
> よろしくお願いします。
> Hanako
> _______________________________________________
> dev mailing list
> dev@lists.example.org
> https://lists.example.org/mailman/listinfo/dev
EXPECTED

# A body that starts with lines like header lines: a reply loses only the
# block the plug-in showed, never them; with a field the mail lacks, the
# block is empty and every quoted line stays.
order_body=$(cat <<'EXPECTED'
> Order: 12345
> Total: 5,000 yen
> Delivery: 24 December
> 
> Thank you for your order. We will write again when it ships.
> 
> Example Shop
EXPECTED
)

check order-reply order.eml '[main]\r\nn=2\r\n00=Subject\r\n01=From\r\n' reply <<EXPECTED
Example Shop <orders@shop.example.com> wrote:
$order_body
EXPECTED

check order-reply-empty-block order.eml '[main]\r\nn=1\r\n00=X-Mailer\r\n' reply <<EXPECTED
Example Shop <orders@shop.example.com> wrote:
> 
$order_body
EXPECTED

# The client's attribution line, from the From as its reader shows it:
# name|From line (empty: no From)|attribution
while IFS='|' read -r name from attribution; do
  mail="$work/$name.eml"
  { [ -z "$from" ] || printf '%s\r\n' "$from"; printf 'Subject: Hi\r\n\r\nHello\r\n'; } >"$mail"
  check "attribution-$name" "$mail" '[main]\r\nn=1\r\n00=Subject\r\n' reply <<<"$attribution wrote:
> Hello"
done <<'ROWS'
address-only|From: suzuki@example.jp|suzuki@example.jp
quoted-name|From: "Doe, John \"JD\"" <john@example.com>|Doe, John "JD" <john@example.com>
encoded-quoted-name|From: =?UTF-8?Q?Doe=2C_John?= <john@example.com>|Doe, John <john@example.com>
emoji|From: =?UTF-8?B?8J+YgCBBbGljZQ==?= <alice@example.com>|? Alice <alice@example.com>
line-break-in-name|From: =?UTF-8?Q?Ann=0D=0ALee?= <ann@example.com>|Ann  Lee <ann@example.com>
unclosed-address|From: Ann <|Ann
raw-utf-8|From: 鈴木 <suzuki@example.jp>|鈴木 <suzuki@example.jp>
em-dash|From: =?UTF-8?Q?A=E2=80=94B?= <ab@example.com>|A―B <ab@example.com>
no-from||You
ROWS

# A Latin-1 name and a Cyrillic subject: as stored without decode, and
# decoded into the ANSI code page of a Russian Windows (1251, which has no
# "é" or "ç": Windows' best fit writes "e" and "c") and of an English one
# (1252, which has no Cyrillic letter). The body is the client's, read into
# the code page by tools/split_mail.py, where a character it lacks is "?".
latin_cyrillic_ini='[main]\r\nn=2\r\n00=Subject\r\n01=From\r\n'
latin_cyrillic_body=$(cat <<'EXPECTED'

Дорогие коллеги,

встреча в четверг в 10:00, зал 3.

Ren?e
EXPECTED
)
VARNOOK_WINE_LOCALE=ru_RU.UTF-8 check latin-cyrillic-stored-ru latin-cyrillic.eml "$latin_cyrillic_ini" <<EXPECTED
Subject: =?UTF-8?B?0J/RgNC40LLQtdGCINC40Lcg0JzQvtGB0LrQstGL?=
From: =?ISO-8859-1?Q?Ren=E9e_Fa=E7ade?= <renee.facade@example.fr>
$latin_cyrillic_body
EXPECTED
VARNOOK_WINE_LOCALE=ru_RU.UTF-8 check latin-cyrillic-decoded-ru latin-cyrillic.eml \
  "$latin_cyrillic_ini[display]\r\ndecode=1\r\nunfold=1\r\n" <<EXPECTED
Subject: Привет из Москвы
From: Renee Facade <renee.facade@example.fr>
$latin_cyrillic_body
EXPECTED
VARNOOK_WINE_LOCALE=en_US.UTF-8 check latin-cyrillic-decoded-en latin-cyrillic.eml \
  "$latin_cyrillic_ini[display]\r\ndecode=1\r\nunfold=1\r\n" <<EXPECTED
Subject: ?????? ?? ??????
From: Renée Façade <renee.facade@example.fr>

??????? ???????,

??????? ? ??????? ? 10:00, ??? 3.

Renée
EXPECTED

exit $((failures > 0))
