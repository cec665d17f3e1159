// Decoding the MIME encoded words of a field body into code page 932.
#include "text/decode/encoded_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/cp932_text.h"
#include "tests/support/iconv_converter.h"

namespace {

std::string Decode(const std::string& body)
{
    std::vector<char> bytes(body.size() + 1);
    std::vector<char16_t> units(body.size() + 1);
    std::vector<char> out(DecodedBodyCapacity(body.size()) + 1);
    const std::size_t length =
        DecodeEncodedWords(body, IconvTextConverter, DecodeScratch{bytes.data(), units.data()}, out.data());
    EXPECT_LE(length, DecodedBodyCapacity(body.size())) << body;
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
        {"B with three padding characters stays", "=?UTF-8?B?5pc===?=", "=?UTF-8?B?5pc===?="},
        {"Q with = and one hex digit stays", "=?UTF-8?Q?a=4?=", "=?UTF-8?Q?a=4?="},
        {"Q with = and no hex digits stays", "=?UTF-8?Q?a=G1?=", "=?UTF-8?Q?a=G1?="},
        {"a malformed word beside a good one", "=?UTF-8?Q?a=4?= =?UTF-8?Q?b?=", "=?UTF-8?Q?a=4?= b"},
        {"a malformed word's end starts no word", "=?UTF-8?Q?a=4?=?UTF-8?Q?b?=", "=?UTF-8?Q?a=4?=?UTF-8?Q?b?="},
        {"unknown charset stays", "=?x-unknown?Q?a?=", "=?x-unknown?Q?a?="},
        {"not an encoding letter", "=?UTF-8?X?a?=", "=?UTF-8?X?a?="},
        {"space inside the text ends the word", "=?UTF-8?Q?a b?=", "=?UTF-8?Q?a b?="},
        {"a control in a long text ends the word", "=?UTF-8?Q?ab\x01" "cdefghijk?=", "=?UTF-8?Q?ab\x01" "cdefghijk?="},
        {"DEL in the text ends the word", "=?UTF-8?Q?abc\x7F" "defghijk?=", "=?UTF-8?Q?abc\x7F" "defghijk?="},
        {"an 8-bit byte in the text ends the word", "=?UTF-8?Q?abcdef\x93\xfagh?=", "=?UTF-8?Q?abcdef日gh?="},
        {"half-width katakana, ISO-2022-JP", "=?ISO-2022-JP?B?GyhJMQ==?=", "ｱ"},
        {"half-width katakana, EUC-JP", "=?EUC-JP?B?jrE=?=", "ｱ"},
        {"NEC row 13, ISO-2022-JP", "=?ISO-2022-JP?B?GyRCLSEbKEI=?=", "①"},
        {"NEC row 13, EUC-JP", "=?EUC-JP?B?raE=?=", "①"},
        {"EUC-JP pairs", "=?x-euc-jp?B?xvzL3A==?=", "日本"},
        {"Shift_JIS bytes as they are", "=?Shift_JIS?B?k/qWew==?=", "日本"},
        {"Windows-31J bytes as they are", "=?Windows-31J?B?k/qWew==?=", "日本"},
        {"JIS X 0212 becomes one ?", "=?ISO-2022-JP?B?GyQoRDAhGyhC?=", "?"},
        {"the WAVE DASH family from UTF-8",
         "=?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=", "〜‖−¢£¬—"},
        {"KOI8-R through Unicode", "=?KOI8-R?B?zcnS?=", "мир"},
        {"invalid UTF-8: one ? per bad sequence", "=?UTF-8?Q?a=FFb=E6=97c=ED=A0=80d?=", "a?b?c???d"},
        {"CR LF inside a word cannot start a line", "=?UTF-8?Q?Hi=0D=0A>_From:_boss?=", "Hi  > From: boss"},
        {"NUL and other controls become spaces, tab stays", "=?UTF-8?Q?a=00b=1Bc=09d?=", "a b c\td"},
        {"CR LF inside ISO-2022-JP", "=?ISO-2022-JP?B?GyRCRnwNCktcGyhC?=", "日  本"},
        {"*language is ignored", "=?UTF-8*ja?Q?=E6=97=A5?=", "日"},
        {"words join with their languages ignored", "=?UTF-8*ja?B?5pc=?= =?utf-8*en?B?pQ==?=", "日"},
        {"raw 8-bit bytes outside words stay", "\x93\xfa =?UTF-8?Q?=E6=9C=AC?=", "日 本"},
        {"an empty word", "a =?UTF-8?Q?" "?= b", "a  b"},
        {"no words at all", " plain text, =? and ?= apart", " plain text, =? and ?= apart"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.body), Cp932(c.expected)) << c.what;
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

}  // namespace
