// The localdate switch of the real Varnook.dll: a Date field's sent time in
// the time zone and the formats of the system it runs on.
//
// CTest runs this program in more than one zone: Wine's clock follows TZ in
// its environment, which each run sets. Its one argument names the run, and
// with it the zone and the locale the run is meant to have:
//   tokyo        TZ=Asia/Tokyo, ja_JP.UTF-8 (+0900 all year)
//   new_york     TZ=America/New_York, ja_JP.UTF-8 (daylight saving)
//   new_york_en  TZ=America/New_York, en_US.UTF-8 (code page 1252, English formats)
//   sydney       TZ=Australia/Sydney, ja_JP.UTF-8 (summer time across the new year)
//   buenos_aires TZ=America/Argentina/Buenos_Aires, ja_JP.UTF-8 (summer time
//                in some years only)
//   tokyo_user_en TZ=Asia/Tokyo, the system's locale ja_JP.UTF-8 (code page
//                932), the user's en_US.UTF-8 (English formats)
// The expected dates are the locales' short date and time formats as Wine
// holds them (ja_JP "yyyy/M/d" and "H:mm", en_US "M/d/yyyy" and "h:mm tt").
// Past years are read by their own year's rules, which Wine has from 2000 on.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hoststub/host_stub.h"
#include "tests/wine/viewer_plugin_test.h"

namespace {

struct Note {
    const char* date;  // the Date field's body
    const char* note;  // what the block adds after it; "" for nothing
};

struct Run {
    const char* name;
    long bias;  // GetTimeZoneInformation's, minutes west of UTC
    UINT codePage;
    std::vector<Note> notes;
};

const Run kRuns[] = {
    {"tokyo",
     -540,
     932,
     {
         {"Mon, 21 Dec 2026 09:00:00 -0800", " (2026/12/22 2:00)"},  // the next day
         {"Mon, 21 Dec 2026 09:00:00 +0900", ""},
         {"Sat, 3 Jan 2026 23:30:00 +0000", " (2026/1/4 8:30)"},
         {"Sat, 31 Dec 2016 23:59:60 +0000", " (2017/1/1 9:00)"},  // a leap second
         {"3 jan 26 23:30 EST (Eastern)", " (2026/1/4 13:30)"},
         {"Sat, 3 Jan 2026 23:30:00 JST", " (2026/1/4 8:30)"},  // an unknown name is +0000
         {"sometime next week", ""},
     }},
    {"new_york",
     300,
     932,
     {
         // The clocks go from 02:00 EST to 03:00 EDT on 8 March 2026 (07:00
         // UTC) and back from 02:00 EDT to 01:00 EST on 1 November (06:00 UTC).
         {"Sun, 8 Mar 2026 06:59:00 +0000", " (2026/3/8 1:59)"},
         {"Sun, 8 Mar 2026 07:00:00 +0000", " (2026/3/8 3:00)"},
         {"Sun, 1 Nov 2026 05:59:00 +0000", " (2026/11/1 1:59)"},
         {"Sun, 1 Nov 2026 06:00:00 +0000", " (2026/11/1 1:00)"},
         {"Thu, 15 Jan 2026 12:00:00 EST", ""},
         {"Wed, 15 Jul 2026 12:00:00 -0400", ""},
         {"Wed, 15 Jul 2026 12:00:00 -0500", " (2026/7/15 13:00)"},
         {"Mon, 21 Dec 2026 09:00:00 +0900", " (2026/12/20 19:00)"},  // the day before
         // Until 2007 summer time ran from the first Sunday of April to the
         // last of October: from 02:00 EST on 2 April 2006 (07:00 UTC) to
         // 02:00 EDT on 29 October (06:00 UTC).
         {"Mon, 20 Mar 2006 10:00 -0500", ""},
         {"Sun, 12 Mar 2006 07:00:00 +0000", " (2006/3/12 2:00)"},  // today's rules: 3:00
         {"Sun, 2 Apr 2006 06:59:00 +0000", " (2006/4/2 1:59)"},
         {"Sun, 2 Apr 2006 07:00:00 +0000", " (2006/4/2 3:00)"},
         {"Sun, 29 Oct 2006 05:59:00 +0000", " (2006/10/29 1:59)"},
         {"Sun, 29 Oct 2006 06:00:00 +0000", " (2006/10/29 1:00)"},  // today's rules: 2:00
         {"Sun, 01 Apr 2001 06:00 +0000", " (2001/4/1 1:00)"},
         // From 2007 on, the second Sunday of March: 11 March 2007, 07:00 UTC.
         {"Sun, 11 Mar 2007 06:59:00 +0000", " (2007/3/11 1:59)"},
         {"Sun, 11 Mar 2007 07:00:00 +0000", " (2007/3/11 3:00)"},  // 2006's rules: 2:00
     }},
    {"new_york_en",
     300,
     1252,
     {
         {"Mon, 21 Dec 2026 09:00:00 +0900", " (12/20/2026 7:00 PM)"},
         {"Sun, 8 Mar 2026 07:00:00 +0000", " (3/8/2026 3:00 AM)"},
         {"Wed, 15 Jul 2026 12:00:00 -0400", ""},
     }},
    {"sydney",
     -600,
     932,
     {
         // Summer time since 2008 from the first Sunday of October to the
         // first of April; before, from the last Sunday of October to the
         // last of March.
         {"Sun, 15 Oct 2006 00:00:00 +0000", " (2006/10/15 10:00)"},  // today's rules: 11:00
         {"Wed, 15 Oct 2008 00:00:00 +0000", " (2008/10/15 11:00)"},
         {"Fri, 30 Mar 2007 00:00:00 +0000", " (2007/3/30 10:00)"},  // today's rules: 11:00
         {"Sun, 31 Dec 2006 14:30:00 +0000", " (2007/1/1 1:30)"},
     }},
    {"buenos_aires",
     180,
     932,
     {
         // -0300, with summer time (-0200) from 30 December 2007 to 16 March
         // 2008 and from 19 October 2008 to 15 March 2009, and none since: the
         // year's last and first hours take the rules of the local year, not
         // of the UTC one.
         {"Mon, 1 Jan 2007 00:30:00 +0000", " (2006/12/31 21:30)"},  // 2007's rules: 22:30
         {"Sun, 31 Dec 2006 21:30:00 -0300", ""},
         {"Thu, 1 Jan 2009 00:00:00 +0000", " (2008/12/31 22:00)"},  // 2009's rules: 21:00
         {"Wed, 15 Jan 2025 12:00:00 +0000", " (2025/1/15 9:00)"},
     }},
    {"tokyo_user_en",
     -540,
     932,
     {
         // The user's formats, not the system's (" (2026/12/22 2:00)").
         {"Mon, 21 Dec 2026 09:00:00 -0800", " (12/22/2026 2:00 AM)"},
         {"Mon, 21 Dec 2026 09:00:00 +0900", ""},
     }},
};

const Run* run = nullptr;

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

constexpr char kSettings[] = "[main]\r\nn=2\r\n00=Date\r\n01=Subject\r\n[display]\r\nlocaldate=1\r\n";

class LocalDateTest : public ViewerPluginTest {
protected:
    LocalDateTest() : ViewerPluginTest("local_date") {}
};

// The run is what its name says, or its figures would prove nothing.
TEST_F(LocalDateTest, RunsInTheZoneAndCodePageItIsMeantFor)
{
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    EXPECT_EQ(zone.Bias, run->bias);
    EXPECT_EQ(GetACP(), run->codePage);
}

TEST_F(LocalDateTest, ADateGetsItsSentTimeInThisComputersTime)
{
    Start(kSettings);
    for (const Note& n : run->notes) {
        SCOPED_TRACE(n.date);
        EXPECT_EQ(ShowBlock(std::string("Subject: Hi\r\nDate: ") + n.date + "\r\n"),
                  std::string("Date: ") + n.date + n.note + "\r\nSubject: Hi\r\n\r\n");
    }
}

TEST_F(LocalDateTest, OffTheBlockIsAsStored)
{
    for (const char* settings :
         {"[main]\r\nn=1\r\n00=Date\r\n", "[main]\r\nn=1\r\n00=Date\r\n[display]\r\nlocaldate=0\r\n",
          "[main]\r\nn=1\r\n00=Date\r\n[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=1\r\n"}) {
        SCOPED_TRACE(settings);
        Start(settings);
        EXPECT_EQ(ShowBlock("Date: Mon, 21 Dec 2026 09:00:00 -0800 (PST)\r\n"),
                  "Date: Mon, 21 Dec 2026 09:00:00 -0800 (PST)\r\n\r\n");
        plugin.Unload();
        ResetHostStub();
    }
}

// The formats are converted into the ANSI code page from their wide forms:
// a user's format with a letter of code page 1252 that is no ASCII is shown
// whole under the ANSI code page 1252.
TEST_F(LocalDateTest, AUsersOwnFormatReachesTheBlockInTheAnsiCodePage)
{
    if (run->codePage == 932) FAIL() << "runs only where the ANSI code page is not 932 (new_york_en)";
    const SavedUserFormats saved;
    ASSERT_TRUE(saved.saved());
    // "d déc. yyyy" and "HH'h'mm".
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, L"d' d\u00e9c. 'yyyy"));
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, L"HH'h'mm"));
    Start(kSettings);
    // "20 déc. 2026 19h00" in code page 1252.
    EXPECT_EQ(ShowBlock("Date: Mon, 21 Dec 2026 09:00:00 +0900\r\n"),
              "Date: Mon, 21 Dec 2026 09:00:00 +0900 (20 d\xe9" "c. 2026 19h00)\r\n\r\n");
}

// A year's rules as the zone database holds them (a "Dynamic DST" value).
struct YearRules {
    LONG bias;
    LONG standardBias;
    LONG daylightBias;
    SYSTEMTIME standardDate;
    SYSTEMTIME daylightDate;
};

// The current zone's rules of one year in the zone database, changed for a
// test and put back as they were.
class ChangedYearRules {
public:
    explicit ChangedYearRules(const char* year) : year_(year)
    {
        DYNAMIC_TIME_ZONE_INFORMATION zone{};
        GetDynamicTimeZoneInformation(&zone);
        const std::wstring path =
            std::wstring(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\") + zone.TimeZoneKeyName +
            L"\\Dynamic DST";
        DWORD size = sizeof saved_;
        saved_ok_ = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) ==
                        ERROR_SUCCESS &&
                    RegQueryValueExA(key_, year_, nullptr, nullptr, reinterpret_cast<BYTE*>(&saved_), &size) ==
                        ERROR_SUCCESS &&
                    size == sizeof saved_;
    }
    ~ChangedYearRules()
    {
        if (saved_ok_) Set(saved_);
        if (key_ != nullptr) RegCloseKey(key_);
    }
    ChangedYearRules(const ChangedYearRules&) = delete;
    ChangedYearRules& operator=(const ChangedYearRules&) = delete;
    bool saved() const { return saved_ok_; }
    const YearRules& original() const { return saved_; }
    bool Set(const YearRules& rules)
    {
        return RegSetValueExA(key_, year_, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&rules), sizeof rules) ==
               ERROR_SUCCESS;
    }

private:
    const char* year_;
    HKEY key_ = nullptr;
    YearRules saved_{};
    bool saved_ok_ = false;
};

// The zone database's rules of a year, changed while the client runs (as an
// update of the system's zone rules does), are seen once the host's minute
// tick has come, and so is their return. The zone itself cannot change in a
// running Wine process (it follows TZ, and SetTimeZoneInformation leaves it).
TEST_F(LocalDateTest, AChangeOfAYearsRulesIsSeenAfterTheMinuteTick)
{
    if (std::strcmp(run->name, "new_york") != 0) FAIL() << "runs only in New York (new_york)";
    // 2005, which no other row reads: summer time from 02:00 EST on 3 April;
    // by the rules of 2007 on, from 02:00 EST on 13 March (07:00 UTC).
    const std::string field = "Date: Sun, 13 Mar 2005 08:00:00 +0000\r\n";
    Start(kSettings);
    EXPECT_EQ(ShowBlock(field), "Date: Sun, 13 Mar 2005 08:00:00 +0000 (2005/3/13 3:00)\r\n\r\n");

    ChangedYearRules rules("2005");
    ASSERT_TRUE(rules.saved());
    YearRules secondSundayOfMarch = rules.original();
    secondSundayOfMarch.daylightDate = SYSTEMTIME{0, 3, 0, 2, 2, 0, 0, 0};
    ASSERT_TRUE(rules.Set(secondSundayOfMarch));
    ASSERT_EQ(plugin.BKC_OnEveryMinute(), 0);
    EXPECT_EQ(ShowBlock(field), "Date: Sun, 13 Mar 2005 08:00:00 +0000 (2005/3/13 4:00)\r\n\r\n");

    ASSERT_TRUE(rules.Set(rules.original()));
    ASSERT_EQ(plugin.BKC_OnEveryMinute(), 0);
    EXPECT_EQ(ShowBlock(field), "Date: Sun, 13 Mar 2005 08:00:00 +0000 (2005/3/13 3:00)\r\n\r\n");
}

// The reply to a block with the local time still loses the quoted block.
TEST_F(LocalDateTest, AReplyLosesTheBlockWithTheLocalTime)
{
    Start(kSettings);
    const Note& dated = run->notes.front();
    const std::string block = ShowBlock(std::string("Subject: Hi\r\nDate: ") + dated.date + "\r\n");
    ASSERT_EQ(block, std::string("Date: ") + dated.date + dated.note + "\r\nSubject: Hi\r\n\r\n");
    EXPECT_EQ(ReplyText(block), "suzuki wrote:\r\n> Hello\r\n> \r\n> Bye\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (const Run& r : kRuns)
        if (argc == 2 && std::strcmp(argv[1], r.name) == 0) run = &r;
    if (run == nullptr) {
        std::fprintf(stderr, "usage: local_date_test RUN (the zone and locale of the run: tokyo, new_york, new_york_en, "
                     "sydney, buenos_aires, tokyo_user_en)\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
