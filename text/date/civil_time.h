// civil_time.h -- calendar dates and times of day, counted in seconds from 1970.
//
// The proleptic Gregorian calendar without leap seconds, as mail dates and the
// platform's clock both count: a day is 86,400 seconds. Years 1 to 99999.
#pragma once

#include <cstdint>

struct CivilTime {
    int year;
    int month;    // 1..12
    int day;      // 1..31
    int hour;     // 0..23
    int minute;   // 0..59
    int second;   // 0..59
    int weekday;  // 0 = Sunday .. 6 = Saturday; read by nothing in the core
};

// The days in a month (1..12) of a year.
int DaysInMonth(int year, int month);

// Days from 1970-01-01 to the given date (negative before it). month is
// 1..12, day 1..31; the day may lie past the month's end, counting on.
int DaysFromCivil(int year, int month, int day);

// The seconds from 1970-01-01 00:00:00 to time (its weekday unread).
std::int64_t SecondsFromCivil(const CivilTime& time);

// The civil time, weekday included, that many seconds from 1970-01-01 00:00:00.
CivilTime CivilFromSeconds(std::int64_t seconds);

// Whether time is a date (years 1 to 99999) and time of day that exists
// (seconds 0..59).
bool IsValidCivilTime(const CivilTime& time);
