// Decoding the MIME encoded words of a field body into code page 932.
#include "text/decode/encoded_words.h"
#include "text/decode/charset_names.h"
#include "text/decode/raw_text.h"
#include "text/decode/unicode_path.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/native/cp932_text.h"
#include "tests/support/iconv_converter.h"

namespace {

std::string Decode(const std::string& body, int codePage = 932)
{
    std::vector<char> bytes(body.size() + 1);
    std::vector<char16_t> units(body.size() + 1);
    std::vector<char> out(DecodedBodyCapacity(body.size(), codePage) + 1);
    const std::size_t length =
        DecodeEncodedWords(body, codePage, IconvTextConverter, DecodeScratch{bytes.data(), units.data()}, out.data());
    EXPECT_LE(length, DecodedBodyCapacity(body.size(), codePage)) << body;
    return std::string(out.data(), length);
}

TEST(DecodeEncodedWords, DecodesIntoCodePage932)
{
    struct Case {
        const char* what;
        std::string body;
        std::string expected;  // UTF-8
    };
    const Case cases[] = {
        {"ISO-2022-JP B word (a Subject)", " =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=",
         " 明日の打ち合わせについて"},
        {"display name in From", " =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>",
         " 鈴木 一郎 <suzuki@example.jp>"},
        {"Q word, _ is a space", "=?UTF-8?Q?=E6=97=A5_=e6=9c=ac?=", "日 本"},
        {"lower-case b and charset", "=?iso-2022-jp?b?GyRCS1wbKEI=?=", "本"},
        {"lower-case q", "=?utf-8?q?=E6=97=A5?=", "日"},
        {"lower-case q with a space inside", "=?utf-8?q?a b?=", "a b"},
        {"a UTF-8 character split across two words", "=?UTF-8?B?5pc=?= =?UTF-8?B?pQ==?=", "日"},
        {"ISO-2022-JP shift state runs into the next word", "=?ISO-2022-JP?B?GyRCRnw=?=\t=?iso-2022-jp?B?S1wbKEI=?=",
         "日本"},
        {"adjacent words of different charsets", "=?UTF-8?Q?=E6=97=A5?= =?ISO-2022-JP?B?GyRCS1wbKEI=?=", "日本"},
        {"white space between words is dropped", "=?UTF-8?Q?a?=  \t =?UTF-8?Q?b?=", "ab"},
        {"text between words stays", "=?UTF-8?Q?a?= x =?UTF-8?Q?b?=", "a x b"},
        {"words against the text around them", "abc=?UTF-8?B?5pel5pys?=def", "abc日本def"},
        {"a word inside a quoted string", "\"=?UTF-8?B?5pel5pys?=\" <a@b.example>", "\"日本\" <a@b.example>"},
        {"a word inside a comment", "a@b.example (=?UTF-8?B?5pel5pys?=)", "a@b.example (日本)"},
        {"B with one dangling character stays", "=?UTF-8?B?5pel5?=", "=?UTF-8?B?5pel5?="},
        {"B with a character outside base64 stays", "=?UTF-8?B?5p*l?=", "=?UTF-8?B?5p*l?="},
        // "=" past the padding, as phishing subjects carry it, is padding too.
        {"B with three padding characters", "=?UTF-8?B?5pc===?=", "?"},
        {"... a surplus after a whole group's padding", "=?UTF-8?B?OTg===?=", "98"},
        {"... and after a padded text", "=?UTF-8?B?5pel5pysOTg=====?=", "日本98"},
        {"Q with = and one hex digit stays", "=?UTF-8?Q?a=4?=", "=?UTF-8?Q?a=4?="},
        {"Q with = and no hex digits stays", "=?UTF-8?Q?a=G1?=", "=?UTF-8?Q?a=G1?="},
        {"a malformed word beside a good one", "=?UTF-8?Q?a=4?= =?UTF-8?Q?b?=", "=?UTF-8?Q?a=4?= b"},
        {"a malformed word's end starts no word", "=?UTF-8?Q?a=4?=?UTF-8?Q?b?=", "=?UTF-8?Q?a=4?=?UTF-8?Q?b?="},
        {"unknown charset stays", "=?x-unknown?Q?a?=", "=?x-unknown?Q?a?="},
        {"not an encoding letter", "=?UTF-8?X?a?=", "=?UTF-8?X?a?="},
        {"a space inside Q text stands for itself", "=?UTF-8?Q?a b?=", "a b"},
        {"Q text with spaces, as widely used clients write it",
         "=?UTF-8?Q?Sicherheitsl=C3=BCcke in allen Systemen?=", "Sicherheitsl?cke in allen Systemen"},
        {"a tab inside Q text ends the word", "=?UTF-8?Q?a\tb?=", "=?UTF-8?Q?a\tb?="},
        {"a space inside B text ends the word", "=?UTF-8?B?5pel 5pys?=", "=?UTF-8?B?5pel 5pys?="},
        // Not a word at all, so its "?=" may open the next one.
        {"B text with a space is no word", "=?UTF-8?B?a ?=?UTF-8?B?5pel?=", "=?UTF-8?B?a ?日"},
        {"nor is b text with one", "=?UTF-8?b?a ?=?UTF-8?B?5pel?=", "=?UTF-8?b?a ?日"},
        {"a control in a long text ends the word", "=?UTF-8?Q?ab\x01" "cdefghijk?=", "=?UTF-8?Q?ab\x01" "cdefghijk?="},
        {"DEL in the text ends the word", "=?UTF-8?Q?abc\x7F" "defghijk?=", "=?UTF-8?Q?abc\x7F" "defghijk?="},
        // Raw bytes in a word are bytes of its charset (here two bad UTF-8 sequences).
        {"an 8-bit byte in a Q word", "=?UTF-8?Q?abcdef\x93\xfagh?=", "abcdef??gh"},
        {"a raw Latin-1 byte in a Q word", "=?iso-8859-1?Q?Fr\xf6sche?=", "Fr?sche"},
        {"raw UTF-8 in a Q word", "=?UTF-8?Q?\xe6\x97\xa5_=E6=9C=AC?=", "日 本"},
        {"raw Shift_JIS in a Q word", "=?Shift_JIS?Q?\x93\xfa=96=7B?=", "日本"},
        {"a raw byte leaves a B word as it is", "=?UTF-8?B?5pel\x93\xfa?=", "=?UTF-8?B?5pel日?="},
        {"half-width katakana, ISO-2022-JP", "=?ISO-2022-JP?B?GyhJMQ==?=", "ｱ"},
        // ESC ( I 21 5F 20 60: the first and the last katakana, the space
        // below them (kept) and the byte past them.
        {"half-width katakana at the ends of their range", "=?ISO-2022-JP?B?GyhJIV8gYBsoQg==?=", "｡ﾟ ?"},
        {"a katakana with its sound mark", "=?ISO-2022-JP?B?GyhJSl8bKEI=?=", "ﾊﾟ"},
        // Rows 0x21 and 0x22 at their first, last and middle cells (an odd
        // row's trail byte skips 0x7F between cells 0x5F and 0x60), and rows
        // 0x5E, 0x5F, 0x60 (the lead byte jumps from 0x9F to 0xE0).
        {"JIS X 0208 at its row and cell edges", "=?ISO-2022-JP?B?GyRCISEhXyFgIX4iISJ+XiFfIWAhGyhC?=",
         "　×÷◇◆◯沺漾燹"},
        {"half-width katakana at the ends of their range, EUC-JP", "=?EUC-JP?B?jqGO3w==?=", "｡ﾟ"},
        // A byte that begins no EUC-JP character is one "?", and the next
        // byte starts afresh: 8E A0 x, 8E E0 A.
        {"0x8E before a byte below the katakana", "=?EUC-JP?B?jqB4?=", "??x"},
        {"0x8E before a byte past the katakana", "=?EUC-JP?B?juBB?=", "??A"},
        {"Shift-JIS, a label other clients accept", "=?Shift-JIS?B?k/qWew==?=", "日本"},
        {"ISO-2022-JP-2, lower case", "=?iso-2022-jp-2?B?GyRCS1wbKEI=?=", "本"},
        {"ISO-2022-JP-3: JIS X 0213 plane 1 by JIS X 0208's positions", "=?ISO-2022-JP-3?B?GyQoT0Z8GyhC?=", "日"},
        {"ISO-2022-JP-2004: plane 1 of 2004", "=?ISO-2022-JP-2004?B?GyQoUUtcGyhC?=", "本"},
        {"JIS X 0213 plane 2: one ? per character", "=?ISO-2022-JP-2004?B?GyQoUCEhGyhC?=", "?"},
        {"ISO-2022-JP-2's GB 2312: one ? per character", "=?ISO-2022-JP-2?B?GyRBISEbKEJ4?=", "?x"},
        {"ISO-2022-JP-2's KS C 5601: one ? per character", "=?ISO-2022-JP-2?B?GyQoQyEhGyhC?=", "?"},
        {"a 96-character set by single shift: one ?", "=?ISO-2022-JP-2?B?Gy5BG05peA==?=", "?x"},
        {"half-width katakana, EUC-JP", "=?EUC-JP?B?jrE=?=", "ｱ"},
        {"NEC row 13, ISO-2022-JP", "=?ISO-2022-JP?B?GyRCLSEbKEI=?=", "①"},
        {"NEC row 13, EUC-JP", "=?EUC-JP?B?raE=?=", "①"},
        {"EUC-JP pairs", "=?x-euc-jp?B?xvzL3A==?=", "日本"},
        {"Shift_JIS bytes as they are", "=?Shift_JIS?B?k/qWew==?=", "日本"},
        {"Windows-31J bytes as they are", "=?Windows-31J?B?k/qWew==?=", "日本"},
        {"JIS X 0212 becomes one ?", "=?ISO-2022-JP?B?GyQoRDAhGyhC?=", "?"},
        {"an unknown escape is one ?, the bytes after it read on", "=?ISO-2022-JP?Q?a=1B(B=1B(Zb?=", "a?(Zb"},
        {"the WAVE DASH family from UTF-8",
         "=?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=", "〜‖−¢£¬—"},
        {"KOI8-R through Unicode", "=?KOI8-R?B?zcnS?=", "мир"},
        {"invalid UTF-8: one ? per bad sequence", "=?UTF-8?Q?a=FFb=E6=97c=ED=A0=80d?=", "a?b?c???d"},
        {"CR LF inside a word cannot start a line", "=?UTF-8?Q?Hi=0D=0A>_From:_boss?=", "Hi  > From: boss"},
        {"NUL and other controls become spaces, tab stays", "=?UTF-8?Q?a=00b=1Bc=09d?=", "a b c\td"},
        {"CR LF inside ISO-2022-JP", "=?ISO-2022-JP?B?GyRCRnwNCktcGyhC?=", "日  本"},
        {"*language is ignored", "=?UTF-8*ja?Q?=E6=97=A5?=", "日"},
        {"a byte order mark opening a UTF-8 word is dropped", "=?UTF-8?B?77u/5pel?=", "日"},
        {"so is one opening a joined word", "=?UTF-8?B?5pel?= =?UTF-8?B?77u/5pys?=", "日本"},
        // U+FEFF is a zero-width character wherever it stands.
        {"a byte order mark inside a word is dropped too", "=?UTF-8?Q?=E6=97=A5=EF=BB=BF?=", "日"},
        {"... and after a word's first character", "=?UTF-8?Q?a=EF=BB=BFb?=", "ab"},
        {"so are two opening a word", "=?UTF-8?B?77u/77u/5pel?=", "日"},
        {"the zero-width characters are dropped",
         "=?UTF-8?Q?a=E2=80=8Bb=E2=80=8Cc=E2=80=8Dd=E2=81=A0e=EF=BB=BFf?=", "abcdef"},
        {"a zero-width joiner between the letters of a spoofed name",
         "=?UTF-8?Q?L=E2=80=8D=D0=B5=E2=80=8Dd=E2=80=8Dg=E2=80=8D=D0=B5=E2=80=8Dr?=", "Lеdgеr"},
        {"U+200E, a mark of direction, is no zero-width character here", "=?UTF-8?Q?a=E2=80=8Eb?=", "a?b"},
        {"a zero-width character from another charset (windows-1256)", "=?windows-1256?Q?a=9Db?=", "ab"},
        {"UTF-7", "=?utf-7?Q?+ZeVnLA-?=", "日本"},
        {"UTF-16 without a mark is big-endian", "=?utf-16?B?ZeVnLA==?=", "日本"},
        {"UTF-16 without a mark, little-endian by its zero bytes", "=?utf-16?B?UgBlADoAIADlZSxnIABXAGUAZQBrAGwAeQA=?=",
         "Re: 日本 Weekly"},
        {"UTF-16 without a mark, big-endian by its zero bytes", "=?utf-16?B?AFIAZQA6ACBl5WcsACAAVwBlAGUAawBsAHk=?=",
         "Re: 日本 Weekly"},
        {"UTF-16 with a big-endian mark", "=?UTF-16?B?/v9l5Wcs?=", "日本"},
        {"UTF-16 with a little-endian mark", "=?utf-16?B?//7lZSxn?=", "日本"},
        {"a mark split from the rest of a joined run", "=?utf-16?B?//7l?= =?utf-16?B?ZSxn?=", "日本"},
        {"UTF-16BE", "=?UTF-16BE?B?ZeVnLA==?=", "日本"},
        {"UTF-16LE", "=?utf-16le?B?5WUsZw==?=", "日本"},
        {"UTF-16LE's mark is a zero-width character", "=?utf-16le?B?//7lZSxn?=", "日本"},
        {"an odd last byte of UTF-16 is one ?", "=?UTF-16BE?B?ZeVn?=", "日?"},
        {"a surrogate pair of UTF-16 is one character", "=?UTF-16BE?B?2D3eAA==?=", "?"},
        {"the WAVE DASH from UTF-16", "=?UTF-16BE?B?MBw=?=", "〜"},
        {"cp1252, Windows' own name", "=?cp1252?Q?=93Hi=94?=", "“Hi”"},
        {"ascii", "=?ascii?Q?a_b?=", "a b"},
        // In Latin-1 those bytes are three characters (each "?" in code page 932).
        {"EF BB BF opening a Latin-1 word stays", "=?ISO-8859-1?Q?=EF=BB=BFabc?=", "???abc"},
        {"words join with their languages ignored", "=?UTF-8*ja?B?5pc=?= =?utf-8*en?B?pQ==?=", "日"},
        {"raw 8-bit bytes outside words stay", "\x93\xfa =?UTF-8?Q?=E6=9C=AC?=", "日 本"},
        {"an empty word", "a =?UTF-8?Q?" "?= b", "a  b"},
        {"no words at all", " plain text, =? and ?= apart", " plain text, =? and ?= apart"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.body), Cp932(c.expected)) << c.what;
}

// The bytes outside the words: kept as the host's own code page 932 text,
// unless they can only be raw UTF-8 or hold ISO-2022-JP escapes.
TEST(DecodeEncodedWords, ReadsTheBytesOutsideWords)
{
    struct Case {
        const char* what;
        std::string body;
        std::string expected;  // code page 932
    };
    const std::string nichi = Cp932("日");
    const std::string hon = Cp932("本");
    const Case cases[] = {
        {"raw UTF-8 with a three-byte sequence", " \xE6\x97\xA5\xE6\x9C\xAC", " " + nichi + hon},
        {"raw UTF-8 two-byte letters that are not code page 932", " \xD0\xBC\xD0\xB8\xD1\x80", Cp932(" мир")},
        // C3 BC is "ü" in UTF-8 and "ﾃｼ" in code page 932: the host's text wins.
        {"two-byte UTF-8 that is code page 932 stays", " \xC3\xBC", " \xC3\xBC"},
        {"but not beside a three-byte sequence", " \xC3\xBC \xE6\x97\xA5", " ? " + nichi},
        // Latin letters of two bytes beside an ASCII letter are a Western
        // name, never half-width katakana (code page 932 lacks the letters).
        {"a Latin letter inside a name", " M\xC3\xBCller", " M?ller"},
        {"... at its end", " Jos\xC3\xA9", " Jos?"},
        {"... at its start", " \xC3\xBC" "ber", " ?ber"},
        {"a name of several", " \xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 P\xC3\xA9rson <p@example.de>",
         " ?n?c?d? P?rson <p@example.de>"},
        {"katakana beside a digit only stay", " \xC3\xBC" "1", " \xC3\xBC" "1"},
        {"katakana that are Greek stay beside a letter", " \xCF\xB2PC", " \xCF\xB2PC"},
        {"... and keep a name beside them as it is", " M\xC3\xBCller \xCF\xB2", " M\xC3\xBCller \xCF\xB2"},
        {"U+00D7 is no letter", " a\xC3\x97" "b", " a\xC3\x97" "b"},
        {"nor is U+00F7", " a\xC3\xB7", " a\xC3\xB7"},
        {"nor U+00BF", " a\xC2\xBF", " a\xC2\xBF"},
        {"U+00C0 (never code page 932)", " a\xC3\x80", " a?"},
        {"U+00C1", " a\xC3\x81" "b", " a?b"},
        {"U+024F", " a\xC9\x8F" "b", " a?b"},
        {"U+0250 is past the Latin letters", " a\xC9\x90" "b", " a\xC9\x90" "b"},
        // A name's letter away from ASCII letters: another letter decides.
        {"a name with a letter standing alone last", " M\xC3\xBCller \xC3\xA9", " M?ller ?"},
        // Latin-1 signs beside an ASCII letter or digit ("ﾂ" and a katakana).
        {"a sign after a letter", " AARP\xC2\xAE", " AARP?"},
        {"a sign before a digit", " \xC2\xA3" "500", Cp932(" £500")},
        {"a sign after a digit", " 5\xC2\xB0" "C", Cp932(" 5°C")},
        {"an opening sign before a letter", " \xC2\xA1No!", " ?No!"},
        {"a sign between a letter and a space", " N\xC2\xBA 47484", " N? 47484"},
        {"a sign alone stays (ﾂｮ)", " \xC2\xAE", " \xC2\xAE"},
        {"an opening sign after a letter stays", " a\xC2\xA1", " a\xC2\xA1"},
        // Words of Greek, Cyrillic, Hebrew or Arabic, and Latin words with
        // Greek or Cyrillic look-alikes.
        {"a Hebrew word (ﾗｪﾗ燮ｨﾗ泰｢)", " test of \xD7\xAA\xD7\x99\xD7\xA8\xD7\x91\xD7\xA2", " test of ?????"},
        {"an Arabic word", " \xD8\xB4\xD9\x83\xD8\xB1\xD8\xA7", " ????"},
        {"a Greek word", " \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
         Cp932(" καλημ") + "?" + Cp932("ρα")},  // code page 932 has no "έ"
        {"a Cyrillic о in a Latin word", " Imp\xD0\xBErtant Inf\xD0\xBErmation", Cp932(" Impоrtant Infоrmation")},
        {"Greek and Cyrillic look-alikes", " \xCE\x97\xD0\xB5" "ar Lik\xD0\xB5", Cp932(" Ηеar Likе")},
        // Half-width katakana of a Japanese client.
        {"a word only of katakana pairs stays (ﾎｲﾎｲ, ββ)", " \xCE\xB2\xCE\xB2", " \xCE\xB2\xCE\xB2"},
        {"... and another (ﾐｽﾐｽ, нн)", " \xD0\xBD\xD0\xBD", " \xD0\xBD\xD0\xBD"},
        {"a pair of no such kind beside a letter stays (ﾒｰPC, U+04B0)", " \xD2\xB0PC", " \xD2\xB0PC"},
        // "ﾃｽﾄ ﾒｰﾙ ﾊﾟｿｺﾝ ﾏｲPC"
        {"katakana words beside ASCII stay", " \xC3\xBD\xC4 \xD2\xB0\xD9 \xCA\xDF\xBF\xBA\xDD \xCF\xB2PC",
         " \xC3\xBD\xC4 \xD2\xB0\xD9 \xCA\xDF\xBF\xBA\xDD \xCF\xB2PC"},
        // Code page 932 by its byte ranges, with a pair it does not assign
        // (81 D1 here; Қ is none of the kinds above).
        {"unassigned pairs: a Kazakh word", " \xD2\x9A\xD0\xB0\xD0\xB7\xD0\xB0\xD2\x9B\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD",
         Cp932(" ?аза?стан")},
        {"unassigned pairs: a Russian subject", " \xD0\x92\xD0\xB0\xD1\x88\xD0\xB5 "
         "\xD1\x81\xD0\xBE\xD0\xBE\xD0\xB1\xD1\x89\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5", Cp932(" Ваше сообщение")},
        {"the WAVE DASH family in raw UTF-8", "\xE3\x80\x9C\xE2\x88\x92", "\x81\x60\x81\x7C"},
        {"raw UTF-8 beside an encoded word", " \xE6\x97\xA5 =?ISO-2022-JP?B?GyRCS1wbKEI=?=", " " + nichi + " " + hon},
        {"raw UTF-8 right against a word", "\xE6\x97\xA5=?UTF-8?B?5pys?=\xE6\x97\xA5", nichi + hon + nichi},
        // A character is never made of raw bytes and a word's bytes: E6 97
        // then a word holding A5 is E6 97 (code page 932 "譌") and a bad word.
        {"raw bytes never join a word's bytes", " \xE6\x97=?UTF-8?B?pQ==?=", " " + Cp932("譌") + "?"},
        {"a byte order mark opening raw UTF-8", " \xEF\xBB\xBF\xE6\x97\xA5", " " + nichi},
        {"... after a tab", "\t\xEF\xBB\xBF\xE6\x97\xA5", "\t" + nichi},
        {"... and one after a word", "=?UTF-8?B?5pel?=\xEF\xBB\xBF\xE6\x97\xA5", nichi + nichi},
        {"a zero-width space in raw UTF-8", " \xE6\x97\xA5\xE2\x80\x8B\xE6\x97\xA5", " " + nichi + nichi},
        // F0 9F 98 80 is also two code page 932 pairs.
        {"raw UTF-8 with a four-byte sequence", " \xF0\x9F\x98\x80", " ?"},
        // F0 9F 99 8F ("🙏") is also two assigned code page 932 pairs, and
        // its first half a Cyrillic-looking U+041F: only its length tells.
        {"a four-byte sequence that is also code page 932", " Thanks \xF0\x9F\x99\x8F", " Thanks ?"},
        // C5 81 C3 B3 is also "ﾅ", the unassigned pair 81 C3 and "ｳ".
        {"two Latin letters apart from ASCII ones (Łó)", " \xC5\x81\xC3\xB3", " ??"},
        {"controls in raw UTF-8 become spaces", "\xE6\x97\xA5\x01\tx", nichi + " \tx"},
        {"ill-formed UTF-8 stays: a surrogate", " \xED\xA0\x80 \xE6\x97\xA5", " \xED\xA0\x80 \xE6\x97\xA5"},
        {"ill-formed UTF-8 stays: an overlong form", " \xC0\xAF\xE6\x97\xA5", " \xC0\xAF\xE6\x97\xA5"},
        {"ill-formed UTF-8 stays: past U+10FFFF", " \xF4\x90\x80\x80\xE6\x97\xA5",
         " \xF4\x90\x80\x80\xE6\x97\xA5"},
        {"ill-formed UTF-8 stays: Latin-1", " caf\xE9", " caf\xE9"},
        {"raw EUC-JP is not guessed at", " \xC6\xFC\xCB\xDC", " \xC6\xFC\xCB\xDC"},
        {"raw ISO-2022-JP", " \x1B$BF|K\\\x1B(B", " " + nichi + hon},
        {"raw ISO-2022-JP next to a word", "\x1B$BF|\x1B(B =?UTF-8?B?5pys?=", nichi + " " + hon},
        {"each stretch starts in ASCII", "\x1B$BF| =?UTF-8?B?5pys?= K\\", nichi + " " + hon + " K\\"},
        {"a stretch with an unknown escape stays", "\x1B$BF|\x1B(B =?UTF-8?B?5pys?= \x1B$ZK\\\x1B(B",
         nichi + " " + hon + " \x1B$ZK\\\x1B(B"},
        {"... also right after a known one", " \x1B$B\x1B$ZK\\\x1B(B", " \x1B$B\x1B$ZK\\\x1B(B"},
        {"a stretch with an 8-bit byte is not ISO-2022-JP", " \x1B$BF|\x1B(B \x93\xFA", " \x1B$BF|\x1B(B \x93\xFA"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.body), c.expected) << c.what;
}

// Unicode's table of well-formed UTF-8, at the first and last code of each
// range and one past each end: the check that decides both which words'
// bytes become "?" and whether raw text is read as UTF-8 at all.
TEST(MeasureUtf8Sequence, FollowsTheTableOfWellFormedSequences)
{
    struct Case {
        std::string bytes;
        std::size_t length;  // 0: ill-formed
        std::size_t bad;     // the part one "?" stands for
    };
    const Case cases[] = {
        {"\x7F", 1, 1},
        {"\x80", 0, 1},              // a continuation byte alone
        {"\xC0\xAF", 0, 1},           // overlong
        {"\xC1\xBF", 0, 1},           // overlong
        {"\xC2\x80", 2, 1},           // U+0080
        {"\xDF\xBF", 2, 1},           // U+07FF
        {"\xE0\x9F\xBF", 0, 1},       // overlong
        {"\xE0\xA0\x80", 3, 1},       // U+0800
        {"\xED\x9F\xBF", 3, 1},       // U+D7FF
        {"\xED\xA0\x80", 0, 1},       // U+D800, a surrogate
        {"\xED\xBF\xBF", 0, 1},       // U+DFFF
        {"\xEE\x80\x80", 3, 1},       // U+E000
        {"\xEF\xBF\xBF", 3, 1},       // U+FFFF
        {"\xF0\x8F\xBF\xBF", 0, 1},   // overlong
        {"\xF0\x90\x80\x80", 4, 1},   // U+10000
        {"\xF4\x8F\xBF\xBF", 4, 1},   // U+10FFFF
        {"\xF4\x90\x80\x80", 0, 1},   // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 1},
        {"\xE6\x97", 0, 2},           // cut short by the end
        {"\xE6\x97x", 0, 2},          // cut short by ASCII
        {"\xF0\x90\x80x", 0, 3},
        {"\xE6\xC0\x80", 0, 1},
    };
    for (const Case& c : cases) {
        std::size_t bad = 0;
        EXPECT_EQ(MeasureUtf8Sequence(c.bytes, 0, bad), c.length) << testing::PrintToString(c.bytes);
        if (c.length == 0) {
            EXPECT_EQ(bad, c.bad) << testing::PrintToString(c.bytes);
        }
    }
}

// Code page 932's byte ranges at their edges: raw text that is not code page
// 932 may be read as UTF-8, text that is stays as it is.
TEST(IsCodePage932Text, TakesItsSingleBytesAndPairs)
{
    struct Case {
        std::string bytes;
        bool is932;
        std::size_t viewLength = std::string::npos;  // the check sees bytes cut to this length
    };
    const Case cases[] = {
        {"\x7F", true},      {"\x80", false},     {"\xA0", false},     {"\xA1", true},
        {"\xDF", true},      {"\xFD", false},     {"\x81", false},     {"\x81\x3F", false},
        {"\x81\x40", true},  {"\x81\x7E", true},  {"\x81\x7F", false}, {"\x81\x80", true},
        {"\x9F\xFC", true},  {"\x9F\xFD", false}, {"\xE0\x40", true},  {"\xFC\xFC", true},
        {"\xDF\x40", true},  {"\xA0\x40", false}, {"\xFD\x40", false},
        {"a\x93\xFA\xB1", true},
        {"\x81\x40", false, 1},  // a lead byte ending the view, with a trail byte past it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCodePage932Text(std::string_view(c.bytes).substr(0, c.viewLength)), c.is932)
            << testing::PrintToString(c.bytes) << " cut to " << c.viewLength;
    }
}

// Every label the decoder knows, with what it is read as: in the case the
// table writes it, and in all lower and all upper case.
TEST(FindCharset, KnowsEachLabelWithItsKindAndCodePage)
{
    struct Case {
        std::string label;
        CharsetKind kind;
        int codePage;  // CharsetKind::CodePage only
    };
    const Case cases[] = {
        {"ISO-2022-JP", CharsetKind::Iso2022Jp, 0},
        {"ISO-2022-JP-MS", CharsetKind::Iso2022Jp, 0},
        {"ISO-2022-JP-2", CharsetKind::Iso2022Jp, 0},
        {"ISO-2022-JP-3", CharsetKind::Iso2022Jp, 0},
        {"ISO-2022-JP-2004", CharsetKind::Iso2022Jp, 0},
        {"CSISO2022JP", CharsetKind::Iso2022Jp, 0},
        {"Shift_JIS", CharsetKind::ShiftJis, 0},
        {"Shift-JIS", CharsetKind::ShiftJis, 0},
        {"SJIS", CharsetKind::ShiftJis, 0},
        {"x-sjis", CharsetKind::ShiftJis, 0},
        {"Windows-31J", CharsetKind::ShiftJis, 0},
        {"CP932", CharsetKind::ShiftJis, 0},
        {"MS_Kanji", CharsetKind::ShiftJis, 0},
        {"csShiftJIS", CharsetKind::ShiftJis, 0},
        {"EUC-JP", CharsetKind::EucJp, 0},
        {"x-euc-jp", CharsetKind::EucJp, 0},
        {"UTF-8", CharsetKind::CodePage, 65001},
        {"UTF-7", CharsetKind::CodePage, 65000},
        {"UTF-16", CharsetKind::Utf16, 0},
        {"UTF-16BE", CharsetKind::Utf16Be, 0},
        {"UTF-16LE", CharsetKind::Utf16Le, 0},
        {"US-ASCII", CharsetKind::CodePage, 20127},
        {"ascii", CharsetKind::CodePage, 20127},
        {"ANSI_X3.4-1968", CharsetKind::CodePage, 20127},
        {"ISO-8859-1", CharsetKind::CodePage, 28591},
        {"ISO-8859-2", CharsetKind::CodePage, 28592},
        {"ISO-8859-3", CharsetKind::CodePage, 28593},
        {"ISO-8859-4", CharsetKind::CodePage, 28594},
        {"ISO-8859-5", CharsetKind::CodePage, 28595},
        {"ISO-8859-6", CharsetKind::CodePage, 28596},
        {"ISO-8859-7", CharsetKind::CodePage, 28597},
        {"ISO-8859-8", CharsetKind::CodePage, 28598},
        {"ISO-8859-8-I", CharsetKind::CodePage, 28598},  // Hebrew in logical order, the same bytes
        {"ISO-8859-9", CharsetKind::CodePage, 28599},
        {"ISO-8859-13", CharsetKind::CodePage, 28603},
        {"ISO-8859-15", CharsetKind::CodePage, 28605},
        {"TIS-620", CharsetKind::CodePage, 874},
        {"ISO-8859-11", CharsetKind::CodePage, 874},
        {"windows-874", CharsetKind::CodePage, 874},
        {"Windows-1250", CharsetKind::CodePage, 1250},
        {"Windows-1251", CharsetKind::CodePage, 1251},
        {"Windows-1252", CharsetKind::CodePage, 1252},
        {"Windows-1253", CharsetKind::CodePage, 1253},
        {"Windows-1254", CharsetKind::CodePage, 1254},
        {"Windows-1255", CharsetKind::CodePage, 1255},
        {"Windows-1256", CharsetKind::CodePage, 1256},
        {"Windows-1257", CharsetKind::CodePage, 1257},
        {"Windows-1258", CharsetKind::CodePage, 1258},
        {"cp874", CharsetKind::CodePage, 874},
        {"cp1250", CharsetKind::CodePage, 1250},
        {"cp1251", CharsetKind::CodePage, 1251},
        {"cp1252", CharsetKind::CodePage, 1252},
        {"cp1253", CharsetKind::CodePage, 1253},
        {"cp1254", CharsetKind::CodePage, 1254},
        {"cp1255", CharsetKind::CodePage, 1255},
        {"cp1256", CharsetKind::CodePage, 1256},
        {"cp1257", CharsetKind::CodePage, 1257},
        {"cp1258", CharsetKind::CodePage, 1258},
        {"KOI8-R", CharsetKind::CodePage, 20866},
        {"KOI8-U", CharsetKind::CodePage, 21866},
        {"GB2312", CharsetKind::CodePage, 936},
        {"GBK", CharsetKind::CodePage, 936},
        {"Big5", CharsetKind::CodePage, 950},
        {"EUC-KR", CharsetKind::CodePage, 949},
        {"KS_C_5601-1987", CharsetKind::CodePage, 949},
        // Windows has no code page for these; a near miss is no label.
        {"ISO-8859-10", CharsetKind::Unknown, 0},
        {"ISO-8859-14", CharsetKind::Unknown, 0},
        {"UTF8", CharsetKind::Unknown, 0},
        {"UTF-16X", CharsetKind::Unknown, 0},
        {"cp1259", CharsetKind::Unknown, 0},
        {"ISO-2022-JP-", CharsetKind::Unknown, 0},
    };
    for (const Case& c : cases) {
        std::string lower = c.label;
        std::string upper = c.label;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (const std::string& label : {c.label, lower, upper}) {
            const Charset found = FindCharset(label);
            EXPECT_EQ(static_cast<int>(found.kind), static_cast<int>(c.kind)) << label;
            EXPECT_EQ(found.codePage, c.codePage) << label;
        }
    }
}

// Positions code page 932 leaves unassigned (JIS row 0x7E, EUC-JP FE FE)
// and its IBM rows (0x7C7E, which iconv writes at its other position FA 57)
// still come out at their Shift_JIS code positions.
TEST(DecodeEncodedWords, KeepsTheCodePositionsOfTheLastRows)
{
    EXPECT_EQ(Decode("=?ISO-2022-JP?B?GyRCfH5+fhsoQg==?="), "\xEE\xFC\xEF\xFC");
    EXPECT_EQ(Decode("=?EUC-JP?B?oaH+/g==?="), Cp932("　") + "\xEF\xFC");
}

// A header written to hurt: every attempt to read a word fails, or every byte
// is part of one. The decoder stays linear (a quadratic one would not finish
// here) and within its bound.
TEST(DecodeEncodedWords, StaysWithinItsBoundOnHostileBodies)
{
    struct Case {
        const char* what;
        std::string body;
        std::string expected;
    };
    std::string words;
    for (int i = 0; i < 20000; ++i) words += "=?UTF-8?B?5pel?=";
    std::string expectedWords;
    for (int i = 0; i < 20000; ++i) expectedWords += Cp932("日");
    auto repeat = [](const std::string& piece, int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += piece;
        return s;
    };
    const Case cases[] = {
        {"=? over and over", repeat("=?", 500000), ""},
        {"charsets without an encoding", repeat("=?a?", 250000), ""},
        {"words without an end", repeat("=?UTF-8?B?", 100000), ""},
        {"a long charset without its end", "=?" + std::string(3000000, 'a'), ""},
        {"twenty thousand joined words", words, expectedWords},
    };
    for (const Case& c : cases) {
        const std::string decoded = Decode(c.body);
        EXPECT_EQ(decoded, c.expected.empty() ? c.body : c.expected) << c.what;
    }
}

// Two-byte UTF-8 that is also code page 932 by its byte ranges, holds no
// sequence longer than two bytes and reads as no non-Japanese writer's text
// is read as UTF-8 only for a pair the code page leaves unassigned. In such
// text the pairs are a UTF-8 trail byte 0x81-0x9F (the lead) with an ASCII
// byte 0x40-0x7E or a UTF-8 lead byte 0xC2-0xDF: each range of the table's
// edges there, with the byte on either side.
TEST(ChooseRawReading, TakesTwoByteUtf8ByTheCodePagesAssignedPairs)
{
    struct Case {
        unsigned char lead, trail;
        bool assigned;
    };
    const Case cases[] = {
        {0x81, 0x40, true},  {0x81, 0x7E, true},  {0x81, 0xC2, false}, {0x81, 0xC7, false}, {0x81, 0xC8, true},
        {0x81, 0xCE, true},  {0x81, 0xCF, false}, {0x81, 0xD9, false}, {0x81, 0xDA, true},  {0x81, 0xDF, true},
        {0x82, 0x4E, false}, {0x82, 0x4F, true},  {0x82, 0x58, true},  {0x82, 0x59, false}, {0x82, 0x5F, false},
        {0x82, 0x60, true},  {0x82, 0x79, true},  {0x82, 0x7A, false}, {0x82, 0xC2, true},  {0x82, 0xDF, true},
        {0x83, 0x40, true},  {0x83, 0x7E, true},  {0x83, 0xD6, true},  {0x83, 0xD7, false}, {0x84, 0x60, true},
        {0x84, 0x61, false}, {0x84, 0x6F, false}, {0x84, 0x70, true},  {0x84, 0x7E, true},  {0x84, 0xC2, false},
        {0x85, 0x40, false}, {0x86, 0xDF, false}, {0x87, 0x5D, true},  {0x87, 0x5E, false}, {0x87, 0x5F, true},
        {0x87, 0x75, true},  {0x87, 0x76, false}, {0x87, 0x7D, false}, {0x87, 0x7E, true},  {0x87, 0xC2, false},
        {0x88, 0x7E, false}, {0x88, 0xC2, true},  {0x89, 0x40, true},  {0x97, 0xDF, true},  {0x98, 0x72, true},
        {0x98, 0x73, false}, {0x98, 0xC2, true},  {0x99, 0x40, true},  {0x9F, 0x7E, true},  {0x9F, 0xDF, true},
    };
    for (const Case& c : cases) {
        // D4 and the lead are U+0501-U+051F, a character of no kind that
        // shows a writer; a UTF-8 lead as the trail takes A1 after it.
        std::string body = {'\xD4', static_cast<char>(c.lead), static_cast<char>(c.trail)};
        if (c.trail >= 0x80) body += '\xA1';
        EXPECT_EQ(ChooseRawReading(body, 932), c.assigned ? RawReading::AsStored : RawReading::Utf8)
            << testing::PrintToString(body);
    }
}

}  // namespace
