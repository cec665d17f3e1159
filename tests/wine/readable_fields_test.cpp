// The [display] switches of the real Varnook.dll: loaded and saved, and the
// viewer block decoded through the Windows API, then lost again from a reply.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "hoststub/host_stub.h"
#include "tests/wine/viewer_plugin_test.h"

namespace {

// Text bytes below are code page 932, with the text in a comment.
// "明日の打ち合わせについて"
constexpr char kSubject[] =
    "\x96\xbe\x93\xfa\x82\xcc\x91\xc5\x82\xbf\x8d\x87\x82\xed\x82\xb9\x82\xc9\x82\xc2\x82\xa2\x82\xc4";
// "鈴木 一郎"
constexpr char kSender[] = "\x97\xe9\x96\xd8\x20\x88\xea\x98\x59";
// "〜‖−¢£¬—": Wine's own conversion gives "?" for the first.
constexpr char kWaveDashFamily[] = "\x81\x60\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca\x81\x5c";
// "日", "мир", "①"
constexpr char kSun[] = "\x93\xfa";
constexpr char kPeace[] = "\x84\x7d\x84\x79\x84\x82";
constexpr char kCircledOne[] = "\x87\x40";

constexpr char kHeader[] =
    "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\n"
    "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
    "X-Wave: =?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=\r\n"
    "X-Mixed: =?UTF-8?B?5pel?=\r\n"
    " =?KOI8-R?B?zcnS?= =?EUC-JP?B?raE=?= =?UTF-8?Q?a=FFb=E6=97c=ED=A0=80d=C0=AFe=F4=90=80=80f?=\r\n";

// Other settings are built by appending a [display] section to this, so it must end with a line
// break. The save tests also compare it byte for byte with the written file, so its keys, their
// order and the CRLFs must be just what the plug-in writes. With noheader=0 a name the mail lacks
// gets no line in the block.
constexpr char kMain[] = "[main]\r\nnoheader=0\r\nn=4\r\n00=Subject\r\n01=From\r\n02=X-Wave\r\n03=X-Mixed\r\n";

// Start, ShowBlock, ReplyText and plugin, used by the tests below, come from the base class; this
// one adds nothing but the name it passes on.
class ReadableFieldsTest : public ViewerPluginTest {
protected:
    ReadableFieldsTest() : ViewerPluginTest("readable") {}
};

// A receiving provider's trace of lines lines (a Received field and its
// continuation lines, then ARC-Seal, over and over), as today's mail has on top.
std::string Trace(int lines)
{
    // Four lines, of which the second and third open with a tab and so continue the Received field
    // above them.
    const char* const kLines[] = {
        "Received: from relay.example.net (relay.example.net [198.51.100.7])",
        "\tby mx.example.com with ESMTPS id 8C1D2E3F",
        "\tfor <yamada@example.com>; Tue, 14 Jan 2025 18:02:11 +0000 (UTC)",
        "ARC-Seal: i=1; a=rsa-sha256; t=1736877731; cv=none; d=example.com;",
    };
    std::string trace;
    for (int i = 0; i < lines; ++i) trace += std::string(kLines[i % 4]) + "\r\n";
    return trace;
}

// The expected block is compared as a whole, including the empty line that parts the fields from
// the mail's text.
TEST_F(ReadableFieldsTest, TheDisplayKeysShapeTheBlock)
{
    struct Case {
        const char* what;
        std::string settings;
        std::string block;
        std::string header = kHeader;
    };
    // The Subject's second line is line 65: unfolded, its word is decoded too.
    const std::string acrossLine64 = Trace(63) +
                                     "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
                                     " =?UTF-8?B?5pel?=\r\n"
                                     "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\n";
    // "To: 1" to "To: 100", 32 of them among the first 64 lines: a name shows
    // its first 64 lines, counted over both sides of line 64.
    std::string manyTo;
    std::string first64To;
    for (int i = 1; i <= 100; ++i) {
        const std::string line = "To: " + std::to_string(i) + "\r\n";
        manyTo += (i <= 32 ? std::string("X-Filler: f\r\n") : "") + line;
        if (i <= 64) first64To += line;
    }
    // With decode alone X-Mixed shows just the word of its first line; unfold brings in the rest,
    // and the white space between neighbouring encoded words goes, fold included. In the
    // ignorecase rows the settings say "subject" but the block says "Subject": the name is shown
    // as the mail spells it.
    const Case cases[] = {
        {"no [display]: the lines as stored", kMain,
         "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
         "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\n"
         "X-Wave: =?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=\r\n"
         "X-Mixed: =?UTF-8?B?5pel?=\r\n\r\n"},
        {"all keys 0: the same", std::string(kMain) + "[display]\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\n",
         "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
         "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\n"
         "X-Wave: =?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=\r\n"
         "X-Mixed: =?UTF-8?B?5pel?=\r\n\r\n"},
        {"decode: first lines decoded", std::string(kMain) + "[display]\r\ndecode=1\r\n",
         std::string("Subject: ") + kSubject + "\r\nFrom: " + kSender + " <suzuki@example.jp>\r\nX-Wave: " +
             kWaveDashFamily + "\r\nX-Mixed: " + kSun + "\r\n\r\n"},
        {"decode and unfold (any non-zero value)", std::string(kMain) + "[display]\r\ndecode=7\r\nunfold=1\r\n",
         std::string("Subject: ") + kSubject + "\r\nFrom: " + kSender + " <suzuki@example.jp>\r\nX-Wave: " +
             kWaveDashFamily + "\r\nX-Mixed: " + kSun + kPeace + kCircledOne + "a?b?c???d??e????f\r\n\r\n"},
        {"ignorecase", "[main]\r\nn=2\r\n00=subject\r\n01=x-wave\r\n[display]\r\nignorecase=1\r\n",
         "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
         "X-Wave: =?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=\r\n\r\n"},
        {"no [display]: the fields below a trace of 100 lines", kMain,
         "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
         "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\n"
         "X-Wave: =?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=\r\n"
         "X-Mixed: =?UTF-8?B?5pel?=\r\n\r\n",
         Trace(100) + kHeader},
        {"decode and unfold: a Subject folded across line 64",
         std::string(kMain) + "[display]\r\ndecode=1\r\nunfold=1\r\n",
         std::string("Subject: ") + kSubject + kSun + "\r\nFrom: " + kSender + " <suzuki@example.jp>\r\n\r\n",
         acrossLine64},
        {"ignorecase below a trace of 100 lines",
         "[main]\r\nn=2\r\n00=subject\r\n01=x-wave\r\n[display]\r\nignorecase=1\r\n",
         "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
         "X-Wave: =?UTF-8?Q?=E3=80=9C=E2=80=96=E2=88=92=C2=A2=C2=A3=C2=AC=E2=80=94?=\r\n\r\n",
         Trace(100) + kHeader},
        {"a name shows its first 64 lines, in header order", "[main]\r\nn=1\r\n00=To\r\n", first64To + "\r\n",
         manyTo},
        {"... with the switches on too", "[main]\r\nn=1\r\n00=to\r\n[display]\r\nunfold=1\r\nignorecase=1\r\n",
         first64To + "\r\n", manyTo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings differ from row to row, so the plug-in is loaded anew for each and
        // unloaded, and the stub host reset, before the next.
        Start(c.settings);
        EXPECT_EQ(ShowBlock(c.header), c.block);
        plugin.Unload();
        ResetHostStub();
    }
}

// What the Windows converter makes of raw field text, the lenient words and
// the UTF-8 check's edges. Each row is one X-Test field, decoded.
TEST_F(ReadableFieldsTest, RawAndLenientTextThroughWindows)
{
    struct Case {
        const char* what;
        // What follows the colon, so it brings its own leading space; that space is expected back
        // in the shown text.
        std::string body;
        std::string shown;  // code page 932
    };
    // "明日" in ISO-2022-JP, written raw
    const std::string rawJis = " \x1B$BL@F|\x1B(B";
    const Case cases[] = {
        {"raw UTF-8 (three-byte)", " \xE6\x98\x8E\xE6\x97\xA5", std::string(" ") + "\x96\xbe\x93\xfa"},
        {"raw UTF-8 (two-byte, not code page 932)", " \xD0\xBC\xD0\xB8\xD1\x80", std::string(" ") + kPeace},
        {"two-byte UTF-8 that is code page 932 (ﾃｼ) stays", " \xC3\xBC", " \xC3\xBC"},
        {"but a Latin name is read (ü, as Windows best fits it)", " M\xC3\xBCller", " Muller"},
        {"raw UTF-8 with a byte order mark", " \xEF\xBB\xBF\xE6\x97\xA5", std::string(" ") + kSun},
        {"raw UTF-8 with a surrogate stays", " \xED\xA0\x80\xE6\x97\xA5", " \xED\xA0\x80\xE6\x97\xA5"},
        {"raw UTF-8 with an overlong form stays", " \xC1\xBF\xE6\x97\xA5", " \xC1\xBF\xE6\x97\xA5"},
        {"raw ISO-2022-JP", rawJis, std::string(" ") + "\x96\xbe\x93\xfa"},
        {"raw ISO-2022-JP next to a word", rawJis + " =?UTF-8?B?5pel?=", std::string(" ") + "\x96\xbe\x93\xfa " + kSun},
        {"Q text with spaces", " =?UTF-8?Q?=E6=97=A5 and =E6=97=A5?=", std::string(" ") + kSun + " and " + kSun},
        {"the Shift-JIS label", " =?Shift-JIS?B?k/qWew==?=", " \x93\xfa\x96\x7b"},
        {"ISO-2022-JP-2004, JIS X 0213 plane 1", " =?ISO-2022-JP-2004?B?GyQoUUtcGyhC?=", " \x96\x7b"},
        {"a UTF-8 word opening with a byte order mark", " =?UTF-8?B?77u/5pel?=", std::string(" ") + kSun},
        {"Thai and Hebrew labels are known", " =?windows-874?Q?a?= =?ISO-8859-8-I?Q?b?=", " ab"},
        // Each ill-formed sequence is one "?" per its longest well-formed
        // start, whatever Windows would make of it; U+0800, U+D7FF, U+FFFF and
        // U+10FFFF are well-formed, and code page 932 lacks them.
        {"the UTF-8 check's edges", " =?UTF-8?Q?a=C1=BFb=E0=9F=BFc=ED=A0=80d=F0=8F=BF=BFe=F4=90=80=80f?=",
         " a??b???c???d????e????f"},
        {"well-formed at the edges", " =?UTF-8?Q?a=E0=A0=80b=ED=9F=BFc=EF=BF=BFd?=", " a?b?c?d"},
        {"surplus = after a B word's padding", " =?UTF-8?B?OTg===?=", " 98"},
        {"UTF-7, code page 65000", " =?utf-7?Q?+ZeVnLA-?=", " \x93\xfa\x96\x7b"},
        {"UTF-16 by its mark, paired by the decoder", " =?utf-16?B?//7lZSxn?=", " \x93\xfa\x96\x7b"},
        {"UTF-16BE", " =?UTF-16BE?B?ZeVnLA==?=", " \x93\xfa\x96\x7b"},
        {"cp1252", " =?cp1252?Q?=93Hi=94?=", " \x81\x67Hi\x81\x68"},  // "“Hi”"
        {"ascii", " =?ascii?Q?a_b?=", " a b"},
        {"a raw Latin-1 byte in a Q word (ö, as Windows best fits it)", " =?iso-8859-1?Q?Fr\xf6sche?=", " Frosche"},
        // "Lеd" with a Cyrillic "е"
        {"zero-width joiners are dropped", " =?UTF-8?Q?L=E2=80=8D=D0=B5=E2=80=8Dd?=", " L\x84\x75" "d"},
        {"a zero-width space in raw UTF-8", " \xE6\x97\xA5\xE2\x80\x8B\xE6\x97\xA5", std::string(" ") + kSun + kSun},
        {"a name whose last letter stands alone", " M\xC3\xBCller \xC3\xA9", " Muller e"},
        {"a Latin-1 sign beside a letter (®, as Windows best fits it)", " AARP\xC2\xAE", " AARPR"},
        {"a Hebrew word", " test of \xD7\xAA\xD7\x99\xD7\xA8\xD7\x91\xD7\xA2", " test of ?????"},
        // "Impоrtant" with a Cyrillic "о"; "Ваше сообщение"
        {"a Cyrillic look-alike in a Latin word", " Imp\xD0\xBErtant", " Imp\x84\x80rtant"},
        {"a Russian subject (unassigned pairs)",
         " \xD0\x92\xD0\xB0\xD1\x88\xD0\xB5 \xD1\x81\xD0\xBE\xD0\xBE\xD0\xB1\xD1\x89\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5",
         " \x84\x42\x84\x70\x84\x8a\x84\x75 \x84\x83\x84\x80\x84\x80\x84\x71\x84\x8b\x84\x75\x84\x7e\x84\x79\x84\x75"},
        // "ﾎｲﾎｲ ﾏｲPC", half-width katakana of a Japanese client
        {"katakana pairs stay", " \xCE\xB2\xCE\xB2 \xCF\xB2PC", " \xCE\xB2\xCE\xB2 \xCF\xB2PC"},
    };
    // One load serves the whole table, since the settings are the same for each row; the rows thus
    // also run one after another in the same plug-in, and none may depend on the one before.
    Start(std::string("[main]\r\nn=1\r\n00=X-Test\r\n[display]\r\ndecode=1\r\n"));
    for (const Case& c : cases)
        EXPECT_EQ(ShowBlock("X-Test:" + c.body + "\r\n"), "X-Test:" + c.shown + "\r\n\r\n") << c.what;
}

TEST_F(ReadableFieldsTest, ASaveWritesTheDisplaySectionAfterMain)
{
    // No dialog is opened, so the save looked at here is the one made when the host exits. The
    // file is read after the unload.
    Start(std::string(kMain) + "[display]\r\ndecode=7\r\nignorecase=1\r\n");
    ASSERT_EQ(plugin.BKC_OnExit(), 0);
    plugin.Unload();
    const std::string saved = plugin.IniFile();
    EXPECT_EQ(saved.substr(0, std::string(kMain).size()), kMain);
    EXPECT_LT(saved.find("[main]"), saved.find("[display]"));
    // A switch is loaded as on or off, not as a number, so 7 comes back as 1. unfold was not in
    // the file and is written as 0.
    EXPECT_EQ(plugin.IniValue("display", "decode"), "1");
    EXPECT_EQ(plugin.IniValue("display", "unfold"), "0");
    EXPECT_EQ(plugin.IniValue("display", "ignorecase"), "1");
}

// localdate came after the other three: a save writes it only when it is on
// or the file has it, so a [display] saved before it keeps its bytes.
TEST_F(ReadableFieldsTest, ASaveWritesLocalDateOnlyWhenOnOrThere)
{
    struct Case {
        const char* what;
        const char* display;
        // The section expected after the save, compared to the byte together with the [main]
        // before it.
        const char* saved;
    };
    // Keys already in the file keep their places and get their new values there; missing ones
    // follow in the order decode, unfold, ignorecase. So "unfold=1" alone becomes unfold, decode,
    // ignorecase, and a localdate that was there stays on top. No other key is expected, so a
    // further switch that was written while off and absent would fail these rows.
    const Case cases[] = {
        {"absent and off: the section as it was saved before", "[display]\r\ndecode=1\r\nunfold=0\r\nignorecase=0\r\n",
         "[display]\r\ndecode=1\r\nunfold=0\r\nignorecase=0\r\n"},
        {"absent and off, a section of one key", "[display]\r\nunfold=1\r\n",
         "[display]\r\nunfold=1\r\ndecode=0\r\nignorecase=0\r\n"},
        {"on, alone", "[display]\r\nlocaldate=7\r\n",
         "[display]\r\nlocaldate=1\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\n"},
        {"there and off", "[display]\r\nlocaldate=0\r\ndecode=1\r\n",
         "[display]\r\nlocaldate=0\r\ndecode=1\r\nunfold=0\r\nignorecase=0\r\n"},
        {"there with no value: off, and written", "[display]\r\nlocaldate=\r\n",
         "[display]\r\nlocaldate=0\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(std::string(kMain) + c.display);
        ASSERT_EQ(plugin.BKC_OnExit(), 0);
        plugin.Unload();
        // The whole file is compared, so an extra key, section or empty line fails too.
        EXPECT_EQ(plugin.IniFile(), std::string(kMain) + c.saved);
        ResetHostStub();
    }
}

// The block in the viewer no longer matches the mail's stored lines once it is decoded and
// unfolded, so the plug-in has to find it in the quoted reply by the text it showed.
TEST_F(ReadableFieldsTest, AReplyToTheDecodedBlockLosesIt)
{
    Start("[main]\r\nn=2\r\n00=Subject\r\n01=From\r\n[display]\r\ndecode=1\r\nunfold=1\r\n");
    // From is folded between the encoded name and the address, so the shown line differs from the
    // stored one by its fold as well as by its decoding.
    const std::string block = ShowBlock(
        "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?=\r\n <suzuki@example.jp>\r\n"
        "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n");
    // Checked with ASSERT because the reply is made from this block: with an empty or undecoded
    // one, the next check would say nothing about removing decoded text.
    ASSERT_EQ(block, std::string("Subject: ") + kSubject + "\r\nFrom: " + kSender + " <suzuki@example.jp>\r\n\r\n");
    // The attribution line and the quoted body stay, the quoted empty line between "Hello" and
    // "Bye" included; just the block is gone.
    EXPECT_EQ(ReplyText(block), "suzuki wrote:\r\n> Hello\r\n> \r\n> Bye\r\n");
}

}  // namespace
