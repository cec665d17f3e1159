// civil_time.cpp -- calendar dates and times of day, counted in seconds from 1970.
#include "text/date/civil_time.h"

namespace {

constexpr int kSecondsPerDay = 86400;
// The calendar repeats every 400 years (146,097 days). Counting from 1 March
// of year 0 puts each leap day at the end of its year, and the years covered
// keep every count positive, so plain division is floor division.
constexpr int kDaysPer400Years = 146097;
// 1970-01-01 counted from 0000-03-01.
constexpr int kDaysTo1970 = 719468;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int DaysInMonth(int year, int month)
{
    constexpr unsigned char kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

int DaysFromCivil(int year, int month, int day)
{
    // Years from 1 March; January and February belong to the year before.
    if (month <= 2) --year;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    // Five months from March take 153 days.
    const int dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    return year * 365 + year / 4 - year / 100 + year / 400 + dayOfYear - kDaysTo1970;
}

std::int64_t SecondsFromCivil(const CivilTime& time)
{
    return std::int64_t{DaysFromCivil(time.year, time.month, time.day)} * kSecondsPerDay + time.hour * 3600 +
           time.minute * 60 + time.second;
}

CivilTime CivilFromSeconds(std::int64_t seconds)
{
    // Shifted to count from 0000-03-01, where every year covered is positive.
    const std::int64_t fromYearZero = seconds + std::int64_t{kDaysTo1970} * kSecondsPerDay;
    const int days = static_cast<int>(fromYearZero / kSecondsPerDay);
    const int secondOfDay = static_cast<int>(fromYearZero - std::int64_t{days} * kSecondsPerDay);
    const int era = days / kDaysPer400Years;
    const int dayOfEra = days - era * kDaysPer400Years;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / (kDaysPer400Years - 1)) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilTime time;
    time.day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    time.month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    time.year = yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = secondOfDay / 3600;
    time.minute = secondOfDay / 60 % 60;
    time.second = secondOfDay % 60;
    // 0000-03-01 was a Wednesday.
    time.weekday = (days + 3) % 7;
    return time;
}

bool IsValidCivilTime(const CivilTime& time)
{
    return time.year >= 1 && time.year <= 99999 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 && time.hour <= 23 && time.minute >= 0 &&
           time.minute <= 59 && time.second >= 0 && time.second <= 59;
}
