// A Date field's sent time: read from its body, and shown in the reader's own time beside it.
#include "text/date/mail_date.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "settings/local_date_texts.h"
#include "tests/native/cp932_text.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"
#include "text/date/civil_time.h"
#include "text/viewer/viewer_block.h"

namespace {

// Seconds since 1970 of a UTC time written "2026-12-21 17:00:00", by glibc.
std::int64_t UtcSeconds(const char* written)
{
    // Starts from zeroes, because strptime need not set a field its format does not name.
    std::tm parts{};
    // An EXPECT rather than an ASSERT, since gtest's fatal checks return without a value and so
    // cannot stand in a function that returns one. A mistyped date in a table is reported with its
    // text, and the run goes on.
    EXPECT_NE(strptime(written, "%Y-%m-%d %H:%M:%S", &parts), nullptr) << written;
    // timegm takes the parts as UTC. mktime would apply the time zone of the machine running the
    // tests, and the expected values would then differ from place to place.
    return timegm(&parts);
}

// Each value is what follows the field's colon, which is why most rows begin with a space. A row
// that parses is checked for both the instant and the written offset: 09:00 at -0800 is 17:00 UTC
// with offset -480, so two dates of the same instant can still differ in their offset.
TEST(ParseMailDate, ReadsTheFormsMailCarries)
{
    struct Case {
        const char* value;
        const char* utc;  // null: does not parse
        // Minutes east of UTC, negative to the west: +1337 is 13 * 60 + 37 = 817, and -9959 is
        // -(99 * 60 + 59) = -5999. Rows that do not parse hold 0 here, which the loop does not
        // look at.
        int offsetMinutes;
    };
    // The rows fix the limits from both sides. Hours end at 23, minutes at 59 and seconds at 60;
    // an offset's minutes end at 59 too, though its hours may reach 99. Two-digit years below 50
    // belong to the 2000s and the others to the 1900s, while one or five digits are refused.
    // Blanks and comments may stand between the parts, even around the time's colons, but a zone's
    // sign and its four digits must stay together.
    const Case cases[] = {
        {" Mon, 21 Dec 2026 09:00:00 -0800", "2026-12-21 17:00:00", -480},
        {"21 Dec 2026 09:00:00 -0800", "2026-12-21 17:00:00", -480},         // no day of week
        {" Fri, 21 Dec 2026 09:00:00 -0800", "2026-12-21 17:00:00", -480},   // the wrong day
        {" Xyz , 21 Dec 2026 09:00:00 -0800", "2026-12-21 17:00:00", -480},  // no day at all
        {" Mon, 1 Jan 2026 00:00:00 +0000", "2026-01-01 00:00:00", 0},
        {" 01 Jan 2026 00:00:00 +0000", "2026-01-01 00:00:00", 0},
        {" 21 December 2026 09:00:00 +0900", "2026-12-21 00:00:00", 540},
        {" 21 DEC 2026 09:00:00 +0900", "2026-12-21 00:00:00", 540},
        {" 21 dEcEmBeR 2026 09:00:00 +0900", "2026-12-21 00:00:00", 540},
        {" 9 sep 2026 09:00:00 +0900", "2026-09-09 00:00:00", 540},
        {" 1 May 2026 10:00:00 +0000", "2026-05-01 10:00:00", 0},
        {" 1 Jan 49 00:00:00 +0000", "2049-01-01 00:00:00", 0},
        {" 1 Jan 50 00:00:00 +0000", "1950-01-01 00:00:00", 0},
        {" 1 Jan 00 00:00:00 +0000", "2000-01-01 00:00:00", 0},
        {" 31 Dec 99 23:59:59 +0000", "1999-12-31 23:59:59", 0},
        {" 1 Jan 126 00:00:00 +0000", "2026-01-01 00:00:00", 0},  // three digits: 1900 + 126
        {" 1 Jan 1900 00:00:00 +0000", "1900-01-01 00:00:00", 0},
        {" 31 Dec 9999 23:59:59 +0000", "9999-12-31 23:59:59", 0},
        {" 29 Feb 2024 12:00:00 +0000", "2024-02-29 12:00:00", 0},
        {" 29 Feb 2000 12:00:00 +0000", "2000-02-29 12:00:00", 0},
        {" 21 Dec 2026 09:00 -0800", "2026-12-21 17:00:00", -480},  // no seconds
        {" 31 Dec 2016 23:59:60 +0000", "2017-01-01 00:00:00", 0},  // a leap second
        {" 30 Jun 2015 23:59:60 +0900", "2015-06-30 15:00:00", 540},
        {" 1 Jan 2026 13:37:00 +1337", "2026-01-01 00:00:00", 817},
        {" 1 Jan 2026 00:00:00 -9959", "2026-01-05 03:59:00", -5999},
        {" 1 Jan 2026 00:00:00 -0000", "2026-01-01 00:00:00", 0},
        {" 1 Jan 2026 12:00:00 UT", "2026-01-01 12:00:00", 0},
        {" 1 Jan 2026 12:00:00 GMT", "2026-01-01 12:00:00", 0},
        {" 1 Jan 2026 12:00:00 gmt", "2026-01-01 12:00:00", 0},
        {" 1 Jan 2026 12:00:00 EST", "2026-01-01 17:00:00", -300},
        {" 1 Jan 2026 12:00:00 EDT", "2026-01-01 16:00:00", -240},
        {" 1 Jan 2026 12:00:00 CST", "2026-01-01 18:00:00", -360},
        {" 1 Jan 2026 12:00:00 CDT", "2026-01-01 17:00:00", -300},
        {" 1 Jan 2026 12:00:00 MST", "2026-01-01 19:00:00", -420},
        {" 1 Jan 2026 12:00:00 MDT", "2026-01-01 18:00:00", -360},
        {" 1 Jan 2026 12:00:00 PST", "2026-01-01 20:00:00", -480},
        {" 1 Jan 2026 12:00:00 pdt", "2026-01-01 19:00:00", -420},
        {" 1 Jan 2026 12:00:00 JST", "2026-01-01 12:00:00", 0},  // unknown names count as +0000
        {" 1 Jan 2026 12:00:00 Z", "2026-01-01 12:00:00", 0},
        {" 1 Jan 2026 12:00:00 A", "2026-01-01 12:00:00", 0},
        {" Mon, 21 Dec 2026 09:00:00 -0800 (PDT)", "2026-12-21 17:00:00", -480},
        {" Mon, 21 Dec 2026 09:00:00 -0800 (a (nested) \\) comment) ", "2026-12-21 17:00:00", -480},
        {" (c) Mon (c), (c) 21 (c) Dec (c) 2026 (c) 09 (c) : (c) 00 : 00 (c) -0800(c)", "2026-12-21 17:00:00",
         -480},
        {"\tMon,\t21\tDec\t2026\t09:00:00\t-0800\t", "2026-12-21 17:00:00", -480},
        {"Mon,21 Dec 2026 09:00:00-0800", "2026-12-21 17:00:00", -480},
        // What does not parse.
        {"", nullptr, 0},
        {" ", nullptr, 0},
        {" Mon, 21 Foo 2026 09:00:00 -0800", nullptr, 0},   // an unknown month
        {" Mon, 21 Sept 2026 09:00:00 -0800", nullptr, 0},  // neither three letters nor whole
        {" Mon, 21 Dec 2026", nullptr, 0},                  // no time
        {" Mon, 21 Dec 2026 09:00:00", nullptr, 0},         // no zone
        {" Mon, 21 Dec 2026 9:00:00 -0800", nullptr, 0},
        {" Mon, 21 Dec 2026 09:0:00 -0800", nullptr, 0},
        {" Mon, 21 Dec 2026 09:00:000 -0800", nullptr, 0},
        {" Mon 21 Dec 2026 09:00:00 -0800", nullptr, 0},  // a day of week without ","
        {" Mon,, 21 Dec 2026 09:00:00 -0800", nullptr, 0},
        {" Dec 21 2026 09:00:00 -0800", nullptr, 0},
        {" 2026-12-21T09:00:00-08:00", nullptr, 0},
        {" 021 Dec 2026 09:00:00 -0800", nullptr, 0},
        {" 0 Dec 2026 09:00:00 -0800", nullptr, 0},
        {" 32 Dec 2026 09:00:00 -0800", nullptr, 0},
        {" 31 Nov 2026 09:00:00 -0800", nullptr, 0},
        {" 31 Apr 2026 09:00:00 -0800", nullptr, 0},
        {" 29 Feb 2026 09:00:00 -0800", nullptr, 0},
        {" 29 Feb 1900 09:00:00 -0800", nullptr, 0},
        {" 1 Jan 1899 09:00:00 -0800", nullptr, 0},
        {" 1 Jan 12026 09:00:00 -0800", nullptr, 0},
        {" 1 Jan 2 09:00:00 -0800", nullptr, 0},
        {" 1 Jan 2026 24:00:00 -0800", nullptr, 0},
        {" 1 Jan 2026 23:60:00 -0800", nullptr, 0},
        {" 1 Jan 2026 23:59:61 -0800", nullptr, 0},
        {" 1 Jan 2026 23:59:59 -08000", nullptr, 0},
        {" 1 Jan 2026 23:59:59 -080", nullptr, 0},
        {" 1 Jan 2026 23:59:59 +900", nullptr, 0},
        {" 1 Jan 2026 23:59:59 +0860", nullptr, 0},
        {" 1 Jan 2026 23:59:59 + 0800", nullptr, 0},
        {" 1 Jan 2026 23:59:59 0800", nullptr, 0},
        {" 1 Jan 2026 23:59:59 -0800 PST", nullptr, 0},  // words after the zone
        {" 1 Jan 2026 23:59:59 -0800 (PST", nullptr, 0},
        {" 1 Jan 2026 23:59:59 -0800 (PST\\", nullptr, 0},
        {" 1 Jan 2026 23:59:59 -0800 (PST))", nullptr, 0},
        {" 1 Jan 2026 23:59:59 GMT+9", nullptr, 0},
        {" 1 Jan 2026 23:59:59 -0800\r", nullptr, 0},
        {" (Mon, 1 Jan 2026 23:59:59 -0800)", nullptr, 0},
    };
    for (const Case& c : cases) {
        // Names the value in each failure of this pass, since the checks below print only numbers.
        SCOPED_TRACE(c.value);
        // Both parts start at -1 so that a write shows. No row expects the instant -1, one second
        // before 1970, so a parse that reports success without storing anything fails as well.
        MailDate date{-1, -1};
        if (c.utc == nullptr) {
            EXPECT_EQ(ParseMailDate(c.value, date), -1);
            // A failed parse must leave the caller's instant as it was, not half filled from the
            // parts read before the error.
            EXPECT_EQ(date.instant, -1);
            continue;
        }
        // Stops the test here, because comparing the instant and offset means nothing after a
        // failed parse. The rows after this one are then not run.
        ASSERT_EQ(ParseMailDate(c.value, date), 0);
        EXPECT_EQ(date.instant, UtcSeconds(c.utc));
        EXPECT_EQ(date.offsetMinutes, c.offsetMinutes);
    }
}

// The value's length is all there is: a date cut short does not parse, even
// when the bytes after it would complete it.
TEST(ParseMailDate, ReadsNoFurtherThanTheValue)
{
    // 38 characters: 32 up to the end of the zone, then the 6 of the space and the comment.
    const std::string whole = " Mon, 21 Dec 2026 09:00:00 -0800 (PDT)";
    MailDate date{};
    // Length 38, the whole value, is left out. Lengths 34 to 37 cut inside the comment, and an
    // unclosed comment makes the value fail although the date before it is complete.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // A copy of exactly this length, with no NUL and none of the remaining text behind it. A
        // view into the whole string would let a read past the end find the missing characters,
        // and the fault could pass unnoticed.
        const std::vector<char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        // Just two cuts parse: 38 - 6 = 32 ends right after the zone, and 38 - 5 = 33 also keeps
        // the space after it.
        const bool complete = length == whole.size() - 6 || length == whole.size() - 5;  // before " (PDT)"
        EXPECT_EQ(ParseMailDate(std::string_view(cut.data(), cut.size()), date), complete ? 0 : -1) << length;
    }
}

// The core's day count against glibc's, every day from 1899 to 2101 and
// around the largest year a date may have.
TEST(CivilTime, CountsDaysAsTheCLibraryDoes)
{
    const std::int64_t day = 86400;
    // The first span crosses 1970, where the seconds change sign, as well as 1900 and 2100, which
    // are not leap years, and 2000, which is. The second runs on to 2 January 10000, because a
    // date written late in 9999 with an offset west of UTC is an instant in the next year.
    const std::vector<std::pair<std::int64_t, std::int64_t>> spans = {
        {UtcSeconds("1899-01-01 00:00:00"), UtcSeconds("2101-12-31 00:00:00")},
        {UtcSeconds("9998-01-01 00:00:00"), UtcSeconds("9999-12-31 00:00:00") + 2 * day},
    };
    for (const auto& span : spans) {
        for (std::int64_t at = span.first; at <= span.second; at += day) {
            // A time off midnight shows whether days before 1970 are rounded down. On 31 December
            // 1969 this gives -86400 + 3723 = -82677, which division towards zero would put in day
            // 0, 1 January 1970, instead of day -1.
            const std::int64_t seconds = at + 3723;  // 01:02:03
            const std::time_t asTime = static_cast<std::time_t>(seconds);
            std::tm parts{};
            // Breaks the time down as UTC, whatever zone the machine is set to.
            gmtime_r(&asTime, &parts);
            const CivilTime civil = CivilFromSeconds(seconds);
            // The C library counts years from 1900 and months from 0, whereas CivilTime holds the
            // year itself and months from 1. Both count the days of the week from Sunday as 0, so
            // the weekday needs no adjustment.
            ASSERT_EQ(civil.year, parts.tm_year + 1900) << seconds;
            ASSERT_EQ(civil.month, parts.tm_mon + 1) << seconds;
            ASSERT_EQ(civil.day, parts.tm_mday) << seconds;
            ASSERT_EQ(civil.weekday, parts.tm_wday) << seconds;
            // Puts the time of day together again, so one comparison covers its three parts: 1 *
            // 3600 + 2 * 60 + 3 = 3723.
            ASSERT_EQ(civil.hour * 3600 + civil.minute * 60 + civil.second, 3723) << seconds;
            // The way back must give the very same second, so the two conversions are held to each
            // other as well as to glibc.
            ASSERT_EQ(SecondsFromCivil(civil), seconds) << seconds;
            // Holds for the days in year 10000 too, so the validity check must not stop at the
            // largest year a mail date can be written with.
            ASSERT_TRUE(IsValidCivilTime(civil)) << seconds;
        }
    }
}

// Shows one header through a newly installed fake host and returns the text that host was given,
// so a caller can compare the complete block byte for byte.
std::string BlockFor(const std::string& header, std::vector<const char*> names, const DisplayOptions& display,
                     const LocalClock& clock)
{
    FakeHost& host = InstallFakeHost();
    SetExactHeader(host, header);
    // The result must be 1 even in the rows where no local time can be added: a date that does not
    // parse or a clock that fails leaves the line as stored and does not make the call fail.
    EXPECT_EQ(ShowHeaderBlock("1", names.data(), static_cast<int>(names.size()), true, display, IconvTextConverter,
                              clock),
              1);
    return host.setText;
}

// The switches go by position: decoding, unfolding, ignoring case, local date. Only the last is on
// here, so a row using this shows the note's effect alone.
constexpr DisplayOptions kLocalDate{false, false, false, true};

// The note appears only if the value parses, the clock can answer, and the reader's offset at that
// instant differs from the written one. 09:00 -0800 is 17:00 UTC, which in Tokyo, nine hours
// ahead, is 02:00 the next day. It is the offset that counts, not the zone's name, and seconds are
// dropped: 06:59:59 UTC shows as 01:59 in New York.
TEST(ShowHeaderBlock, ADateFieldGetsTheSentTimeInTheReadersTime)
{
    constexpr DisplayOptions kAllFour{true, true, true, true};
    constexpr DisplayOptions kUnfold{false, true, false, true};
    constexpr DisplayOptions kIgnoreCase{false, false, true, true};
    struct Case {
        const char* what;
        const LocalClock* clock;
        std::string header;
        std::vector<const char*> names;
        DisplayOptions display;
        // The whole expected text, including the empty line that closes the block. Fields come in
        // the order of the chosen names, and lines of the same name in the order of the header.
        std::string block;
    };
    const Case cases[] = {
        {"Pacific time read in Tokyo: the next day", &kTokyoClock, "Date: Mon, 21 Dec 2026 09:00:00 -0800\r\n",
         {"Date"}, kLocalDate, "Date: Mon, 21 Dec 2026 09:00:00 -0800 (2026/12/22 02:00)\r\n\r\n"},
        {"Tokyo time read in New York: the day before", &kNewYorkClock, "Date: Mon, 21 Dec 2026 09:00:00 +0900\r\n",
         {"Date"}, kLocalDate, "Date: Mon, 21 Dec 2026 09:00:00 +0900 (2026/12/20 19:00)\r\n\r\n"},
        {"the reader's own offset: nothing", &kTokyoClock, "Date: Mon, 21 Dec 2026 09:00:00 +0900\r\n", {"Date"},
         kLocalDate, "Date: Mon, 21 Dec 2026 09:00:00 +0900\r\n\r\n"},
        {"a half-hour zone, the same", &kIndiaClock, "Date: Mon, 21 Dec 2026 09:00:00 +0530\r\n", {"Date"},
         kLocalDate, "Date: Mon, 21 Dec 2026 09:00:00 +0530\r\n\r\n"},
        {"a half-hour zone, half an hour off", &kIndiaClock, "Date: Mon, 21 Dec 2026 09:00:00 +0500\r\n", {"Date"},
         kLocalDate, "Date: Mon, 21 Dec 2026 09:00:00 +0500 (2026/12/21 09:30)\r\n\r\n"},
        // New York's clocks go from 02:00 EST to 03:00 EDT on 8 March 2026 (07:00 UTC).
        {"the last minute of winter time", &kNewYorkClock, "Date: Sun, 8 Mar 2026 06:59:59 +0000\r\n", {"Date"},
         kLocalDate, "Date: Sun, 8 Mar 2026 06:59:59 +0000 (2026/03/08 01:59)\r\n\r\n"},
        {"the first of summer time", &kNewYorkClock, "Date: Sun, 8 Mar 2026 07:00:00 +0000\r\n", {"Date"},
         kLocalDate, "Date: Sun, 8 Mar 2026 07:00:00 +0000 (2026/03/08 03:00)\r\n\r\n"},
        {"EST before the change: the reader's own", &kNewYorkClock, "Date: Sun, 8 Mar 2026 01:59:00 -0500\r\n",
         {"Date"}, kLocalDate, "Date: Sun, 8 Mar 2026 01:59:00 -0500\r\n\r\n"},
        {"EST after the change: an hour on", &kNewYorkClock, "Date: Sun, 8 Mar 2026 03:30:00 -0500\r\n", {"Date"},
         kLocalDate, "Date: Sun, 8 Mar 2026 03:30:00 -0500 (2026/03/08 04:30)\r\n\r\n"},
        {"EDT in summer: the reader's own", &kNewYorkClock, "Date: Wed, 15 Jul 2026 12:00:00 EDT\r\n", {"Date"},
         kLocalDate, "Date: Wed, 15 Jul 2026 12:00:00 EDT\r\n\r\n"},
        // ... and back from 02:00 EDT to 01:00 EST on 1 November 2026 (06:00 UTC).
        {"the last minute of summer time", &kNewYorkClock, "Date: Sun, 1 Nov 2026 05:59:00 +0000\r\n", {"Date"},
         kLocalDate, "Date: Sun, 1 Nov 2026 05:59:00 +0000 (2026/11/01 01:59)\r\n\r\n"},
        {"the first of winter time", &kNewYorkClock, "Date: Sun, 1 Nov 2026 06:00:00 +0000\r\n", {"Date"},
         kLocalDate, "Date: Sun, 1 Nov 2026 06:00:00 +0000 (2026/11/01 01:00)\r\n\r\n"},
        // Before 2007 summer time ran from the first Sunday of April (2 April
        // 2006, 07:00 UTC) to the last of October (29 October 2006, 06:00 UTC):
        // a past date is read by its own year's rules.
        {"EST in March 2006: the reader's own", &kNewYorkClock, "Date: Mon, 20 Mar 2006 10:00 -0500\r\n", {"Date"},
         kLocalDate, "Date: Mon, 20 Mar 2006 10:00 -0500\r\n\r\n"},
        {"still winter time on 1 April 2001", &kNewYorkClock, "Date: Sun, 01 Apr 2001 06:00 +0000\r\n", {"Date"},
         kLocalDate, "Date: Sun, 01 Apr 2001 06:00 +0000 (2001/04/01 01:00)\r\n\r\n"},
        {"the first of winter time in 2006", &kNewYorkClock, "Date: Sun, 29 Oct 2006 06:00:00 +0000\r\n", {"Date"},
         kLocalDate, "Date: Sun, 29 Oct 2006 06:00:00 +0000 (2006/10/29 01:00)\r\n\r\n"},
        {"the first of summer time in 2007", &kNewYorkClock, "Date: Sun, 11 Mar 2007 07:00:00 +0000\r\n", {"Date"},
         kLocalDate, "Date: Sun, 11 Mar 2007 07:00:00 +0000 (2007/03/11 03:00)\r\n\r\n"},
        {"a leap second is the next year's first", &kTokyoClock, "Date: Sat, 31 Dec 2016 23:59:60 +0000\r\n",
         {"Date"}, kLocalDate, "Date: Sat, 31 Dec 2016 23:59:60 +0000 (2017/01/01 09:00)\r\n\r\n"},
        {"an obsolete date with a comment", &kTokyoClock, "Date: 21 dec 26 09:00 PST (Pacific)\r\n", {"Date"},
         kLocalDate, "Date: 21 dec 26 09:00 PST (Pacific) (2026/12/22 02:00)\r\n\r\n"},
        {"no date: as stored", &kTokyoClock, "Date: sometime next week\r\n", {"Date"}, kLocalDate,
         "Date: sometime next week\r\n\r\n"},
        {"an unknown month: as stored", &kTokyoClock, "Date: Mon, 21 Foo 2026 09:00:00 -0800\r\n", {"Date"},
         kLocalDate, "Date: Mon, 21 Foo 2026 09:00:00 -0800\r\n\r\n"},
        {"the platform cannot tell: as stored", &kFailingClock, "Date: Mon, 21 Dec 2026 09:00:00 -0800\r\n",
         {"Date"}, kLocalDate, "Date: Mon, 21 Dec 2026 09:00:00 -0800\r\n\r\n"},
        {"every Date line, and no other field", &kTokyoClock,
         "Date: 1 Jan 2026 00:00 +0000\r\nX-Date: 1 Jan 2026 00:00 +0000\r\nDate: 2 Jan 2026 00:00 +0000\r\n",
         {"Date", "X-Date"}, kLocalDate,
         "Date: 1 Jan 2026 00:00 +0000 (2026/01/01 09:00)\r\nDate: 2 Jan 2026 00:00 +0000 (2026/01/02 09:00)\r\n"
         "X-Date: 1 Jan 2026 00:00 +0000\r\n\r\n"},
        {"a field matched by the prefix rule is not a Date", &kTokyoClock, "Dat: 1 Jan 2026 00:00 +0000\r\n",
         {"Date"}, kLocalDate, "Dat: 1 Jan 2026 00:00 +0000\r\n\r\n"},
        {"nor is Date with a space before its colon", &kTokyoClock, "Date : 1 Jan 2026 00:00 +0000\r\n",
         {"Date "}, kLocalDate, "Date : 1 Jan 2026 00:00 +0000\r\n\r\n"},
        {"a placeholder gets nothing", &kTokyoClock, "From: a\r\n", {"Date"}, kLocalDate, "Date: \r\n\r\n"},
        {"DATE is not Date when case matters", &kTokyoClock, "DATE: 1 Jan 2026 00:00 +0000\r\n", {"DATE"},
         kLocalDate, "DATE: 1 Jan 2026 00:00 +0000\r\n\r\n"},
        {"... and is with ignorecase", &kTokyoClock, "DATE: 1 Jan 2026 00:00 +0000\r\n", {"date"}, kIgnoreCase,
         "DATE: 1 Jan 2026 00:00 +0000 (2026/01/01 09:00)\r\n\r\n"},
        {"a folded Date, unfolded: read whole", &kTokyoClock, "Date: Mon, 21 Dec 2026\r\n 09:00:00 -0800\r\n",
         {"Date"}, kUnfold, "Date: Mon, 21 Dec 2026 09:00:00 -0800 (2026/12/22 02:00)\r\n\r\n"},
        {"... and not unfolded: its first line is no date", &kTokyoClock,
         "Date: Mon, 21 Dec 2026\r\n 09:00:00 -0800\r\n", {"Date"}, kLocalDate, "Date: Mon, 21 Dec 2026\r\n\r\n"},
        {"with every switch: decoded, unfolded, any case", &kTokyoClock,
         "date: Mon, 21 Dec 2026 09:00:00 -0800\r\n (=?UTF-8?Q?Pacific_time?=)\r\nSubject: =?UTF-8?B?5pel?=\r\n",
         {"DATE", "subject"}, kAllFour,
         "date: Mon, 21 Dec 2026 09:00:00 -0800 (Pacific time) (2026/12/22 02:00)\r\nSubject: \x93\xfa\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not fatal, so one wrong row does not hide the results of those after it.
        EXPECT_EQ(BlockFor(c.header, c.names, c.display, *c.clock), c.block);
    }
}

// The note goes after the longest shown line the room holds: long Date
// lines of odd and even lengths, decoded or not, in exactly sized buffers.
TEST(ShowHeaderBlock, TheLocalTimeFitsTheRoomOfAnyDateLine)
{
    // The lines hold no encoded words, so decoding must not change the text; it only takes the
    // line through the other path.
    for (bool decode : {false, true}) {
        // The line is 31 characters longer than its comment, so these sizes give both odd and even
        // lengths, small, around 4096 and far above it. The note adds 19 characters to each.
        for (std::size_t comment : {0u, 1u, 2u, 3u, 4093u, 4094u, 4095u, 4096u, 100000u}) {
            SCOPED_TRACE(comment);
            // The padding sits inside a comment, which the date parser skips, so the line can grow
            // to any length and still be a date that gets a note.
            const std::string line = "Date: 1 Jan 2026 00:00 +0000 (" + std::string(comment, 'x') + ")";
            const std::string block =
                BlockFor(line + "\r\n", {"Date"}, DisplayOptions{decode, false, false, true}, kTokyoClock);
            // Midnight UTC is 09:00 in Tokyo on the same day. Comparing the complete text shows a
            // lost or overwritten character at the join as well as a missing note.
            EXPECT_EQ(block, line + " (2026/01/01 09:00)\r\n\r\n");
        }
    }
}

// The system menu item's Japanese bytes are the text their comment gives.
TEST(LocalDateMenuTexts, TheJapaneseBytesAreTheText)
{
    // The readable text is converted when the test runs and compared with the stored bytes, so a
    // change to one without the other fails here.
    EXPECT_EQ(kLocalDateMenuTextJapanese, Cp932("日時をこのパソコンの時刻でも表示する"));
}

}  // namespace
