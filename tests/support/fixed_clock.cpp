// fixed_clock.cpp -- stand-ins for the platform's local-time steps, with zone rules of their own.
#include "tests/support/fixed_clock.h"

#include <cstdio>
#include <ctime>

namespace {

// Turns UTC into local time by going to seconds since 1970, adding the zone's offset and splitting
// the sum up again, so that carries across days, months and years come from timegm and gmtime_r.
// The zone functions pick an offset for Shifted, and the LocalClock objects at the end pair them
// with the two formatters. A negative result means failure.
std::time_t SecondsOf(const CivilTime& time)
{
    std::tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    return timegm(&parts);
}

CivilTime CivilOf(std::time_t seconds)
{
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return CivilTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

// The day of month of the n-th Sunday (n from 1) of a month.
int NthSunday(int year, int month, int n)
{
    const CivilTime first{year, month, 1, 0, 0, 0, 0};
    const int weekday = CivilOf(SecondsOf(first)).weekday;
    // 1 March 2024 is a Friday (5), so n = 2 gives 1 + 2 + 7, the 10th. The % 7 keeps a month that
    // starts on a Sunday at 1.
    return 1 + (7 - weekday) % 7 + 7 * (n - 1);
}

// The day of month of the last Sunday of a month.
int LastSunday(int year, int month)
{
    // One day before the first of the next month; timegm turns month 13 into January. 31 October
    // 2006 is a Tuesday (2), so the result is 29.
    const CivilTime lastDay = CivilOf(SecondsOf(CivilTime{year, month + 1, 1, 0, 0, 0, 0}) - 86400);
    return lastDay.day - lastDay.weekday;
}

int Shifted(const CivilTime& utc, CivilTime& local, long offsetSeconds)
{
    local = CivilOf(SecondsOf(utc) + offsetSeconds);
    return 0;
}

int TokyoTime(const CivilTime& utc, CivilTime& local)
{
    return Shifted(utc, local, 9 * 3600);
}

int IndiaTime(const CivilTime& utc, CivilTime& local)
{
    return Shifted(utc, local, 5 * 3600 + 30 * 60);
}

int NewYorkTime(const CivilTime& utc, CivilTime& local)
{
    // Summer time from 02:00 EST (07:00 UTC) to 02:00 EDT (06:00 UTC), on the
    // Sundays the year's rules name.
    const int year = utc.year;
    const CivilTime starts = year >= 2007 ? CivilTime{year, 3, NthSunday(year, 3, 2), 7, 0, 0, 0}
                                          : CivilTime{year, 4, NthSunday(year, 4, 1), 7, 0, 0, 0};
    const CivilTime ends = year >= 2007 ? CivilTime{year, 11, NthSunday(year, 11, 1), 6, 0, 0, 0}
                                        : CivilTime{year, 10, LastSunday(year, 10), 6, 0, 0, 0};
    const std::time_t at = SecondsOf(utc);
    // The start belongs to summer time, the end does not: on 10 March 2024, 06:59 UTC gives 01:59
    // and 07:00 gives 03:00.
    const bool summer = at >= SecondsOf(starts) && at < SecondsOf(ends);
    return Shifted(utc, local, (summer ? -4 : -5) * 3600);
}

int FailToTell(const CivilTime&, CivilTime&)
{
    return -1;
}

int FormatDate(const CivilTime& local, char* text, int capacity)
{
    char formatted[48];
    const int length = std::snprintf(formatted, sizeof formatted, "%04d/%02d/%02d", local.year, local.month, local.day);
    // The length leaves out the NUL and none is written, so 10 characters fit a capacity of 10,
    // and the caller has to go by the result.
    if (length <= 0 || length > capacity) return -1;
    for (int i = 0; i < length; ++i) text[i] = formatted[i];
    return length;
}

int FormatTime(const CivilTime& local, char* text, int capacity)
{
    char formatted[32];
    const int length = std::snprintf(formatted, sizeof formatted, "%02d:%02d", local.hour, local.minute);
    if (length <= 0 || length > capacity) return -1;
    for (int i = 0; i < length; ++i) text[i] = formatted[i];
    return length;
}

}  // namespace

const LocalClock kTokyoClock{TokyoTime, FormatDate, FormatTime};
const LocalClock kNewYorkClock{NewYorkTime, FormatDate, FormatTime};
const LocalClock kIndiaClock{IndiaTime, FormatDate, FormatTime};
const LocalClock kFailingClock{FailToTell, FormatDate, FormatTime};
