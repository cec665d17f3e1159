// Decoded fields of the real Varnook.dll in the code page the client shows:
// the system's ANSI code page, whatever Windows the plug-in runs on.
//
// CTest runs this program once per locale, each in a Wine prefix of its own:
// ja_JP (932), en_US (1252), ru_RU (1251), pl_PL (1250), zh_CN (936) and
// ko_KR (949). Its one argument is the code page the run is meant to have.
// The expected bytes are each text encoded into each code page by Python's
// codecs (cp932, cp1252, cp1251, cp1250, gbk, cp949). A character a code page
// lacks is Windows' best fit, a table of each code page's own: mostly a
// letter of Latin-1 with an accent as the letter without, anything else as
// "?"; the cells that differ from that (code page 936 has no fit for "ç",
// 1252 and 1251 write "Ł" and "ź" as "L" and "z") were read off a probe of
// WideCharToMultiByte run on its own, and every other cell agrees with it.
// None of them comes from the plug-in.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hoststub/host_stub.h"
#include "tests/wine/viewer_plugin_test.h"

namespace {

constexpr UINT kCodePages[] = {932, 1252, 1251, 1250, 936, 949};
constexpr int kRuns = sizeof kCodePages / sizeof kCodePages[0];
int run = -1;  // the run's place in kCodePages

// One field of the mail, and what the block shows of its body in each code
// page, in the order of kCodePages.
struct Field {
    const char* name;
    const char* body;
    const char* shown[kRuns];
};

const Field kFields[] = {
    // "Réunion à München – café"
    {"X-Utf8",
     "=?UTF-8?B?UsOpdW5pb24gw6AgTcO8bmNoZW4g4oCTIGNhZsOp?=",
     {"Reunion a Munchen ? cafe", "R\xe9union \xe0 M\xfcnchen \x96 caf\xe9", "Reunion a Munchen \x96 cafe",
      "R\xe9union a M\xfcnchen \x96 caf\xe9", "R\xa8\xa6union \xa8\xa4 M\xa8\xb9nchen \xa8" "C caf\xa8\xa6",
      "Reunion a Munchen ? cafe"}},
    // "Renée Façade"
    {"X-Latin1",
     "=?ISO-8859-1?Q?Ren=E9e_Fa=E7ade?=",
     {"Renee Facade", "Ren\xe9" "e Fa\xe7" "ade", "Renee Facade", "Ren\xe9" "e Fa\xe7" "ade",
      "Ren\xa8\xa6" "e Fa?ade", "Renee Facade"}},
    // "Привет"
    {"X-Koi8",
     "=?KOI8-R?B?8NLJ18XU?=",
     {"\x84P\x84\x82\x84y\x84r\x84u\x84\x84", "??????", "\xcf\xf0\xe8\xe2\xe5\xf2", "??????",
      "\xa7\xb1\xa7\xe2\xa7\xda\xa7\xd3\xa7\xd6\xa7\xe4", "\xac\xb1\xac\xe2\xac\xda\xac\xd3\xac\xd6\xac\xe4"}},
    // "日本語", by code position on 932, through Unicode elsewhere
    {"X-Jis",
     "=?ISO-2022-JP?B?GyRCRnxLXDhsGyhC?=",
     {"\x93\xfa\x96{\x8c\xea", "???", "???", "???", "\xc8\xd5\xb1\xbe\xd5Z", "\xec\xed\xdc\xe2\xe5\xde"}},
    // "①", a row of NEC's that code page 932's own table holds
    {"X-Sjis", "=?Shift_JIS?B?h0A=?=", {"\x87@", "?", "?", "?", "\xa2\xd9", "\xa8\xe7"}},
    // "中文"
    {"X-Gb",
     "=?GB2312?B?1tDOxA==?=",
     {"\x92\x86\x95\xb6", "??", "??", "??", "\xd6\xd0\xce\xc4", "\xf1\xe9\xd9\xfe"}},
    // "한국어"
    {"X-Korean", "=?EUC-KR?B?x9Gxub7u?=", {"???", "???", "???", "???", "???", "\xc7\xd1\xb1\xb9\xbe\xee"}},
    // "Łódź"
    {"X-Latin2",
     "=?ISO-8859-2?Q?=A3=F3d=BC?=",
     {"?od?", "L\xf3" "dz", "Lodz", "\xa3\xf3" "d\x9f", "?\xa8\xae" "d?", "\xa8\xa9od?"}},
    // "Jürgen Müller", raw UTF-8
    {"X-Raw-Utf8",
     "J\xc3\xbcrgen M\xc3\xbcller",
     {"Jurgen Muller", "J\xfcrgen M\xfcller", "Jurgen Muller", "J\xfcrgen M\xfcller", "J\xa8\xb9rgen M\xa8\xb9ller",
      "Jurgen Muller"}},
    // "Привет", raw UTF-8. Its bytes are also code page 936 text (six
    // Chinese characters), but a word of Cyrillic letters side by side reads
    // as a Russian writer's, so it is UTF-8 there too; in 949 "\xd1\x80" is
    // no pair at all.
    {"X-Raw-Cyrillic",
     "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
     {"\x84P\x84\x82\x84y\x84r\x84u\x84\x84", "??????", "\xcf\xf0\xe8\xe2\xe5\xf2", "??????",
      "\xa7\xb1\xa7\xe2\xa7\xda\xa7\xd3\xa7\xd6\xa7\xe4", "\xac\xb1\xac\xe2\xac\xda\xac\xd3\xac\xd6\xac\xe4"}},
    // "中文", raw UTF-8: a sequence of three bytes is UTF-8 on any code page.
    {"X-Raw-Cjk",
     "\xe4\xb8\xad\xe6\x96\x87",
     {"\x92\x86\x95\xb6", "??", "??", "??", "\xd6\xd0\xce\xc4", "\xf1\xe9\xd9\xfe"}},
    // Raw text that is no UTF-8 is the client's own code page already:
    // "Café crème" in code page 1252, "中文" in code page 936.
    {"X-Raw-1252", "Caf\xe9 cr\xe8me", {"Caf\xe9 cr\xe8me", "Caf\xe9 cr\xe8me", "Caf\xe9 cr\xe8me", "Caf\xe9 cr\xe8me",
                                       "Caf\xe9 cr\xe8me", "Caf\xe9 cr\xe8me"}},
    {"X-Raw-936", "\xd6\xd0\xce\xc4", {"\xd6\xd0\xce\xc4", "\xd6\xd0\xce\xc4", "\xd6\xd0\xce\xc4", "\xd6\xd0\xce\xc4",
                                      "\xd6\xd0\xce\xc4", "\xd6\xd0\xce\xc4"}},
};

// The mail holding every field of kFields, and settings that show them all.
std::string Header()
{
    std::string header = "Subject: Hi\r\n";
    for (const Field& f : kFields) header += std::string(f.name) + ": " + f.body + "\r\n";
    return header;
}

std::string Settings()
{
    std::string settings = "[main]\r\nn=" + std::to_string(sizeof kFields / sizeof kFields[0]) + "\r\n";
    int place = 0;
    for (const Field& f : kFields) {
        char key[8];
        std::snprintf(key, sizeof key, "%02d=", place++);
        settings += std::string(key) + f.name + "\r\n";
    }
    return settings + "[display]\r\ndecode=1\r\nunfold=1\r\n";
}

class CodePagesTest : public ViewerPluginTest {
protected:
    CodePagesTest() : ViewerPluginTest("code_pages") {}
};

TEST_F(CodePagesTest, RunsUnderTheCodePageItWasStartedFor)
{
    EXPECT_EQ(GetACP(), kCodePages[run]);
}

TEST_F(CodePagesTest, EachCharsetIsShownInTheAnsiCodePage)
{
    Start(Settings());
    const std::string block = ShowBlock(Header());
    std::size_t at = 0;
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        const std::size_t end = block.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(block.substr(at, end - at), std::string(f.name) + ": " + f.shown[run]);
        at = end + 2;
    }
    EXPECT_EQ(block.substr(at), "\r\n");
    EXPECT_EQ(ReplyText(block), "suzuki wrote:\r\n> Hello\r\n> \r\n> Bye\r\n");
}

// Puts the user's short date and time formats back as they were, so that
// the prefix's other programs keep the locale's own.
class SavedUserFormats {
public:
    SavedUserFormats()
    {
        saved_ = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date_, 80) > 0 &&
                 GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time_, 80) > 0;
    }
    ~SavedUserFormats()
    {
        if (!saved_) return;
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date_);
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time_);
    }
    SavedUserFormats(const SavedUserFormats&) = delete;
    SavedUserFormats& operator=(const SavedUserFormats&) = delete;
    bool saved() const { return saved_; }

private:
    wchar_t date_[80];
    wchar_t time_[80];
    bool saved_;
};

// The short date formats of the locales are all numbers, so a month's name
// is written into the user's format as text: it reaches the block in the
// ANSI code page, whole.
TEST_F(CodePagesTest, TheLocalDateNoteIsInTheAnsiCodePage)
{
    struct Month {
        const wchar_t* format;
        const char* shown;
    };
    // 十二月, décembre, декабря, grudzień, 十二月, 12월
    const Month kMonths[kRuns] = {
        {L"d' \u5341\u4e8c\u6708 'yyyy", "\x8f\x5c\x93\xf1\x8c\x8e"},
        {L"d' d\u00e9cembre 'yyyy", "d\xe9" "cembre"},
        {L"d' \u0434\u0435\u043a\u0430\u0431\u0440\u044f 'yyyy", "\xe4\xe5\xea\xe0\xe1\xf0\xff"},
        {L"d' grudzie\u0144 'yyyy", "grudzie\xf1"},
        {L"d' \u5341\u4e8c\u6708 'yyyy", "\xca\xae\xb6\xfe\xd4\xc2"},
        {L"d' 12\uc6d4 'yyyy", "12\xbf\xf9"},
    };
    const SavedUserFormats saved;
    ASSERT_TRUE(saved.saved());
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, kMonths[run].format));
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, L"HH':'mm"));
    Start("[main]\r\nn=1\r\n00=Date\r\n[display]\r\nlocaldate=1\r\ndecode=1\r\n");
    // 09:00 in California is 17:00 in UTC, the zone CTest gives this run.
    EXPECT_EQ(ShowBlock("Date: Mon, 21 Dec 2026 09:00:00 -0800\r\n"),
              std::string("Date: Mon, 21 Dec 2026 09:00:00 -0800 (21 ") + kMonths[run].shown + " 2026 17:00)\r\n\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 0; i < kRuns; ++i)
        if (argc == 2 && std::strtoul(argv[1], nullptr, 10) == kCodePages[i]) run = i;
    if (run < 0) {
        std::fprintf(stderr, "usage: code_pages_test 932|1252|1251|1250|936|949 (the code page the run is meant to have)\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
