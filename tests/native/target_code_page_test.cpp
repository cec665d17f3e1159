// Decoded header text in the code page the client shows: each charset into several target code pages.
#include "text/decode/encoded_words.h"
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"

namespace {

// An expected text written in UTF-8, in codePage; ASCII as it stands, so
// that a code page iconv cannot write can still be expected in ASCII.
std::string InCodePage(const std::string& utf8, int codePage)
{
    bool ascii = true;
    for (char c : utf8) ascii &= static_cast<unsigned char>(c) < 0x80;
    if (ascii) return utf8;
    bool converted = false;
    std::string out = Utf8ToCodePage(utf8, codePage, converted);
    EXPECT_TRUE(converted) << utf8 << " in " << codePage;
    return out;
}

// Decodes body cut out of a longer text, into exactly the room the decoder
// asks for, so that a read past the body or a write past the room shows.
std::string DecodeInto(const std::string& body, int codePage)
{
    const std::string longer = body + "=?UTF-8?Q?tail?=";
    const std::string_view view(longer.data(), body.size());
    std::vector<char> bytes(body.size());
    std::vector<char16_t> units(body.size());
    std::vector<char> out(DecodedBodyCapacity(body.size(), codePage));
    const std::size_t length =
        DecodeEncodedWords(view, codePage, IconvTextConverter, DecodeScratch{bytes.data(), units.data()}, out.data());
    EXPECT_LE(length, out.size()) << body;
    return std::string(out.data(), length < out.size() ? length : out.size());
}

TEST(DecodeEncodedWords, WritesTheTargetCodePage)
{
    struct Case {
        const char* what;
        std::string body;
        int codePage;
        std::string expected;  // UTF-8, turned into codePage
    };
    // Raw ISO-2022-JP, half-width "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ".
    const std::string katakana = "\x1B(I123456789:;<=>";
    const Case cases[] = {
        {"Latin-1 accents on 1252", "=?ISO-8859-1?Q?Ren=E9e_Fa=E7ade?=", 1252, "Renée Façade"},
        {"Windows-1252's own signs on 1252", "=?windows-1252?Q?caf=E9_=96_5=80?=", 1252, "café – 5€"},
        {"UTF-8 accents on 1252", "=?UTF-8?B?UsOpdW5pb24gw6AgTcO8bmNoZW4g4oCTIGNhZsOp?=", 1252,
         "Réunion à München – café"},
        {"UTF-8 on 1250; a letter it lacks is ?", "=?UTF-8?B?xYHDs2TFuiDDoA==?=", 1250, "Łódź ?"},
        {"Latin-1 on 1250", "=?ISO-8859-1?Q?Ren=E9e?=", 1250, "Renée"},
        {"KOI8-R on 1251", "=?KOI8-R?B?8NLJ18XU?=", 1251, "Привет"},
        {"UTF-8 Cyrillic on 1251", "=?UTF-8?B?0J/RgNC40LLQtdGC?=", 1251, "Привет"},
        {"ISO-8859-7 on 1253", "=?ISO-8859-7?B?yuHr5+zd8eE=?=", 1253, "Καλημέρα"},
        {"UTF-16 with its mark on 1252", "=?UTF-16?B?//5NAPwAbABsAGUAcgA=?=", 1252, "Müller"},
        {"a zero-width space is dropped on 1252", "=?UTF-8?B?YeKAi2I=?=", 1252, "ab"},
        {"ISO-2022-JP on 936", "=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=", 936, "日本"},
        {"ISO-2022-JP on 949", "=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=", 949, "日本"},
        {"ISO-2022-JP on 950", "=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=", 950, "日本"},
        {"Shift_JIS on 936", "=?Shift_JIS?B?g2WDWINn?=", 936, "テスト"},
        {"a Shift_JIS pair split between two labels on 936", "=?x-sjis?Q?=83?= =?Shift_JIS?Q?e?=", 936, "テ"},
        {"EUC-JP on 950", "=?EUC-JP?B?xvzL3Ljs?=", 950, "日本語"},
        {"the NEC row's circled one on 936", "=?ISO-2022-JP?B?GyRCLSEbKEI=?=", 936, "①"},
        {"... and on 949", "=?ISO-2022-JP?B?GyRCLSEbKEI=?=", 949, "①"},
        {"JIS WAVE DASH on 936", "=?ISO-2022-JP?B?GyRCIUEbKEI=?=", 936, "～"},
        {"Unicode's WAVE DASH on 936, in the form 936 has", "=?UTF-8?B?44Cc?=", 936, "～"},
        {"... on 949", "=?UTF-8?B?44Cc?=", 949, "～"},
        {"... on 950", "=?UTF-8?B?44Cc?=", 950, "～"},
        {"JIS full-width pound on 1252, in the form 1252 has", "=?ISO-2022-JP?B?GyRCIXIbKEI=?=", 1252, "£"},
        {"Japanese on 1252 is ?", "=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=", 1252, "??"},
        {"raw UTF-8 on 1252", "J\xC3\xBCrgen M\xC3\xBCller <jm@example.de>", 1252, "Jürgen Müller <jm@example.de>"},
        {"raw UTF-8 on 936", "\xE5\xBC\xA0\xE4\xBC\x9F <zw@example.cn>", 936, "张伟 <zw@example.cn>"},
        {"raw 1252 stays as stored on 1252", "M\xFCller <m@example.de>", 1252, "Müller <m@example.de>"},
        // 卢平 in GBK, C2 AC C6 BD, is also the UTF-8 of "¬ƽ".
        {"raw GBK that is also UTF-8 stays on 936", "\xC2\xAC\xC6\xBD <lp@example.cn>", 936, "卢平 <lp@example.cn>"},
        // 小A in GBK, D0 A1 41, is also the UTF-8 of Cyrillic "С" beside a Latin "A".
        {"... so does one that reads as a Cyrillic letter beside a Latin one", "\xD0\xA1" "A <xa@example.cn>", 936,
         "小A <xa@example.cn>"},
        // iPad强 in GBK, 强 C7 BF, is also the UTF-8 of "iPadǿ".
        {"... so does one that reads as a rare Latin letter beside Latin ones", "iPad\xC7\xBF", 936, "iPad强"},
        {"... but a Cyrillic name in UTF-8 does not", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD <i@example.ru>", 936,
         "Иван <i@example.ru>"},
        {"... nor a Latin one", "Ren\xC3\xA9" "e <r@example.fr>", 936, "Renée <r@example.fr>"},
        {"raw ISO-2022-JP on 949", "\x1B$BF|K\\\x1B(B <a@example.jp>", 949, "日本 <a@example.jp>"},
        // Three and four bytes a character: more than twice the body.
        {"raw half-width katakana on 65001", katakana, 65001, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ"},
        {"... and on 54936", katakana, 54936, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ"},
        {"a code page the platform refuses: the field still shown", "x =?UTF-8?Q?caf=C3=A9?= y", 12345, "x ? y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeInto(c.body, c.codePage), InCodePage(c.expected, c.codePage))
            << c.what << " (" << c.codePage << ")";
}

// The viewer block takes the code page from its display options, for every
// field it decodes: an Authentication-Results line under sender too.
TEST(ShowHeaderBlock, DecodesIntoTheDisplayCodePage)
{
    struct Case {
        const char* what;
        std::string header;
        const char* name;
        bool sender;
        int codePage;
        std::string block;  // UTF-8, turned into codePage
    };
    const Case cases[] = {
        {"a Subject on 1252", "Subject: =?UTF-8?Q?caf=C3=A9?=\r\n", "Subject", false, 1252, "Subject: café\r\n\r\n"},
        {"a From on 1251", "From: =?UTF-8?B?0J/RgNC40LLQtdGC?= <p@example.ru>\r\n", "From", false, 1251,
         "From: Привет <p@example.ru>\r\n\r\n"},
        {"Authentication-Results under sender on 1252",
         "Authentication-Results: mx; dkim=pass header.d=\"=?UTF-8?Q?m=C3=BCller?=.example\"\r\n",
         "Authentication-Results", true, 1252,
         "Authentication-Results: mx; dkim=pass header.d=\"müller.example\"\r\n\r\n"},
    };
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        host.header = c.header;
        DisplayOptions display{true, true, false, false};
        display.sender = c.sender;
        display.codePage = c.codePage;
        const char* names[] = {c.name};
        EXPECT_EQ(ShowHeaderBlock("1", names, 1, false, display, IconvTextConverter, kNewYorkClock), 1) << c.what;
        EXPECT_EQ(host.setText, InCodePage(c.block, c.codePage)) << c.what;
    }
}

}  // namespace
