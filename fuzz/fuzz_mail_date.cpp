// fuzz_mail_date.cpp -- the Date reader on fuzzed field bodies, checked
// against a calendar of its own, and the local time written after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "text/date/local_date_note.h"
#include "text/date/mail_date.h"

namespace {

// --- A calendar written the slow way, apart from the core's arithmetic:
// whole years, then whole months, then days, one at a time.

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int year, int month)
{
    constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kLengths[month - 1];
}

int YearLength(int year)
{
    return IsLeap(year) ? 366 : 365;
}

// Days from 1970-01-01 to the date, counted a year and a month at a time.
std::int64_t CountDays(int year, int month, int day)
{
    std::int64_t days = 0;
    for (int y = 1970; y < year; ++y) days += YearLength(y);
    for (int y = year; y < 1970; ++y) days -= YearLength(y);
    for (int m = 1; m < month; ++m) days += MonthLength(year, m);
    return days + day - 1;
}

struct Civil {
    int year, month, day, hour, minute, second;
};

Civil CivilOf(std::int64_t seconds)
{
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    Civil c{1970, 1, 1, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
    while (days < 0) days += YearLength(--c.year);
    while (days >= YearLength(c.year)) days -= YearLength(c.year++);
    while (days >= MonthLength(c.year, c.month)) days -= MonthLength(c.year, c.month++);
    c.day = static_cast<int>(days) + 1;
    return c;
}

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 1970-01-01

std::string TwoDigits(int value)
{
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string Zone(int offsetMinutes)
{
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return (offsetMinutes < 0 ? "-" : "+") + TwoDigits(magnitude / 60) + TwoDigits(magnitude % 60);
}

// The plain RFC 5322 form of an instant, written in the field's own zone.
std::string Canonical(const MailDate& date)
{
    const Civil c = CivilOf(date.instant + std::int64_t{date.offsetMinutes} * 60);
    return std::to_string(c.day) + " " + std::string(kMonthNames[c.month - 1], 3) + " " + std::to_string(c.year) +
           " " + TwoDigits(c.hour) + ":" + TwoDigits(c.minute) + ":" + TwoDigits(c.second) + " " +
           Zone(date.offsetMinutes);
}

// The reader is at +0900 (or, from the input, another fixed offset); its
// formats are plain digits, so the note can be checked byte for byte.
int readerOffsetMinutes = 540;

int StandInToLocal(const CivilTime& utc, CivilTime& local)
{
    const std::int64_t at = CountDays(utc.year, utc.month, utc.day) * 86400 + utc.hour * 3600 + utc.minute * 60 +
                            utc.second + readerOffsetMinutes * 60;
    const Civil c = CivilOf(at);
    local = CivilTime{c.year, c.month, c.day, c.hour, c.minute, c.second, 0};
    return 0;
}

int StandInDate(const CivilTime& local, char* text, int capacity)
{
    const std::string formatted = std::to_string(local.year) + "/" + TwoDigits(local.month) + "/" + TwoDigits(local.day);
    if (formatted.size() > static_cast<std::size_t>(capacity)) return -1;
    formatted.copy(text, formatted.size());
    return static_cast<int>(formatted.size());
}

int StandInTime(const CivilTime& local, char* text, int capacity)
{
    // A control byte, which the note must turn into a space.
    const std::string formatted = TwoDigits(local.hour) + "\n" + TwoDigits(local.minute);
    if (formatted.size() > static_cast<std::size_t>(capacity)) return -1;
    formatted.copy(text, formatted.size());
    return static_cast<int>(formatted.size());
}

constexpr LocalClock kStandInClock{StandInToLocal, StandInDate, StandInTime};

// Parses value from an exactly sized heap copy, so that AddressSanitizer sees
// any read past its end.
int Parse(std::string_view value, MailDate& date)
{
    const std::vector<char> copy(value.begin(), value.end());
    return ParseMailDate(std::string_view(copy.data(), copy.size()), date);
}

// The earliest and the latest instant a date may give: 1 January 1900
// 00:00 at +9959, and 31 December 9999 23:59:60 at -9959.
const std::int64_t kEarliest = CountDays(1900, 1, 1) * 86400 - 5999 * 60;
const std::int64_t kLatest = CountDays(9999, 12, 31) * 86400 + 86400 + 5999 * 60;

// Any value: what parses stays in range, reads back the same from its plain
// form, and gets the note the reader's offset asks for.
void CheckAnyValue(std::string_view value)
{
    MailDate date{0, 0};
    const bool parsed = Parse(value, date) == 0;
    if (parsed) {
        Require(date.instant >= kEarliest && date.instant <= kLatest, "a date lies between 1900 and 9999");
        Require(date.offsetMinutes >= -5999 && date.offsetMinutes <= 5999, "an offset is at most 99:59");
        // (A leap second at the end of 9999 would be written as year 10000.)
        if (CivilOf(date.instant + std::int64_t{date.offsetMinutes} * 60).year <= 9999) {
            MailDate again{0, 0};
            Require(Parse(Canonical(date), again) == 0, "a date's plain form parses");
            Require(again.instant == date.instant && again.offsetMinutes == date.offsetMinutes,
                    "a date's plain form gives the same instant and offset");
        }
    } else {
        Require(date.instant == 0 && date.offsetMinutes == 0, "a value that does not parse leaves the date alone");
    }

    const std::vector<char> copy(value.begin(), value.end());
    char note[kLocalDateNoteCapacity];
    const std::size_t length = WriteLocalDateNote(std::string_view(copy.data(), copy.size()), kStandInClock, note);
    if (!parsed || date.offsetMinutes == readerOffsetMinutes) {
        Require(length == 0, "no note for a value that is no date, or in the reader's own offset");
        return;
    }
    const Civil local = CivilOf(date.instant + readerOffsetMinutes * 60);
    const std::string expected = " (" + std::to_string(local.year) + "/" + TwoDigits(local.month) + "/" +
                                 TwoDigits(local.day) + " " + TwoDigits(local.hour) + " " + TwoDigits(local.minute) +
                                 ")";
    Require(std::string_view(note, length) == expected, "the note is the reader's local date and time");
}

// --- Dates built from the input's bytes in the forms mail carries, each with
// the instant worked out by the slow calendar; and, when the input asks, one
// part made wrong, so that the date must not parse.

struct Builder {
    std::string_view input;
    unsigned Next(unsigned limit)
    {
        unsigned value = 0;
        for (int i = 0; i < 2 && !input.empty(); ++i) {
            value = value << 8 | static_cast<unsigned char>(input.front());
            input.remove_prefix(1);
        }
        return limit == 0 ? value : value % limit;
    }
};

std::string MixedCase(std::string name, unsigned bits)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool upper = (bits >> (i % 16) & 1) != 0;
        name[i] = upper ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)
                        : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return name;
}

void CheckBuiltDate(std::string_view input)
{
    Builder b{input};
    const unsigned style = b.Next(0);
    const unsigned spacing = b.Next(0);
    // White space, or a comment, between two parts; optional where spacing's
    // bit says and the parts stay apart without it.
    unsigned gap = 0;
    auto Gap = [&](bool optional) -> std::string {
        const unsigned kind = spacing >> (gap++ % 8 * 2) & 3;
        if (kind == 0 && optional) return "";
        if (kind == 1) return "\t";
        if (kind == 2) return " (a (b) \\) c) ";
        return " ";
    };

    int year = 1900 + static_cast<int>(b.Next(8100));
    const int month = 1 + static_cast<int>(b.Next(12));
    int day = 1 + static_cast<int>(b.Next(static_cast<unsigned>(MonthLength(year, month))));
    int hour = static_cast<int>(b.Next(24));
    int minute = static_cast<int>(b.Next(60));
    int second = static_cast<int>(b.Next(61));
    int offsetMinutes = static_cast<int>(b.Next(2 * 5999 + 1)) - 5999;
    const unsigned caseBits = b.Next(0);
    const unsigned broken = b.Next(12);  // 1..11: one part made wrong

    std::string value = Gap(true);
    if (style & 1) {
        // The right day, a wrong one or an unknown word: none is checked.
        const std::int64_t days = CountDays(year, month, day);
        const char* name = style & 2 ? kDayNames[((days % 7) + 7) % 7] : (style & 4 ? "Sun" : "Someday");
        value += MixedCase(name, caseBits) + Gap(true) + "," + Gap(true);
    }
    if (broken == 1) day = 0;
    if (broken == 2) day = MonthLength(year, month) + 1;
    value += ((style & 8) != 0 || day > 9 ? TwoDigits(day) : std::to_string(day)) + Gap(true);
    const std::string monthName = style & 16 ? kMonthNames[month - 1] : std::string(kMonthNames[month - 1], 3);
    value += (broken == 3 ? std::string("Foo") : MixedCase(monthName, caseBits >> 3)) + Gap(true);
    if (broken != 4 && (style & 32) != 0 && year >= 1950 && year <= 2049) {
        value += TwoDigits(year % 100);
    } else if (broken != 4 && (style & 64) != 0 && year <= 2899) {
        value += std::to_string(year - 1900 + 1000).substr(1);
    } else {
        if (broken == 4) year = 1899;
        value += std::to_string(year);
    }
    value += Gap(false);
    if (broken == 5) hour = 24;
    if (broken == 6) minute = 60;
    if (broken == 7) second = 61;
    value += TwoDigits(hour) + Gap(true) + ":" + Gap(true) + TwoDigits(minute);
    const bool withSeconds = second != 0 || (style & 128) != 0 || broken == 7;
    if (withSeconds) value += Gap(true) + ":" + Gap(true) + TwoDigits(second);
    value += Gap(false);
    // The zone: numeric, or one of the names, or an unknown word (+0000).
    struct Named {
        const char* name;
        int minutes;
    };
    constexpr Named kNamed[] = {{"UT", 0},     {"GMT", 0},    {"EST", -300}, {"EDT", -240}, {"CST", -360},
                                {"CDT", -300}, {"MST", -420}, {"MDT", -360}, {"PST", -480}, {"PDT", -420},
                                {"JST", 0},    {"Z", 0},      {"Mars", 0}};
    const unsigned zoneStyle = style >> 8 & 15;
    if (broken == 8) {
        value += Zone(offsetMinutes) + "0";
    } else if (broken == 9) {
        value += offsetMinutes < 0 ? "-0060" : "+0060";
    } else if (broken == 10) {
        value += (offsetMinutes < 0 ? "- " : "+ ") + Zone(offsetMinutes).substr(1);
    } else if (zoneStyle < sizeof kNamed / sizeof kNamed[0]) {
        value += MixedCase(kNamed[zoneStyle].name, caseBits >> 7);
        offsetMinutes = kNamed[zoneStyle].minutes;
    } else {
        value += Zone(offsetMinutes);
    }
    value += Gap(true);
    if (broken == 11) value += " x";
    if (style & 0x1000) value += "(PDT)" + Gap(true);

    MailDate date{0, 0};
    const int result = Parse(value, date);
    if (broken != 0) {
        Require(result == -1, "a date with one part made wrong does not parse");
        return;
    }
    Require(result == 0, "a date in the forms mail carries parses");
    const std::int64_t expected = CountDays(year, month, day) * 86400 + hour * 3600 + minute * 60 + second -
                                  std::int64_t{offsetMinutes} * 60;
    Require(date.instant == expected, "the instant is the slow calendar's");
    Require(date.offsetMinutes == offsetMinutes, "the offset is the zone's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const unsigned char mode = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    // The reader's offset: +0900, or from the input (a whole or half hour).
    readerOffsetMinutes = mode & 2 ? (static_cast<int>(mode >> 2) - 32) * 30 : 540;
    if (mode & 1)
        CheckBuiltDate(input);
    else
        CheckAnyValue(input);
    return 0;
}
