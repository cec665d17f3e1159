// local_clock.h -- the steps from a sent instant to the reader's own clock, which the core takes from its platform.
//
// The core has no time zone of its own: the DLL fills this with
// SystemTimeToTzSpecificLocalTime and GetDateFormatW / GetTimeFormatW, the
// native tests with fixed rules of their own, so that the Windows tests show
// what the system's zone and the user's formats make of a date.
#pragma once

#include "text/date/civil_time.h"

struct LocalClock {
    // Sets local to the reader's wall-clock time at the instant whose UTC time
    // is utc, by the system's time zone rules for that instant (daylight
    // saving included). Returns 0, or -1 when the platform cannot tell.
    int (*ToLocalTime)(const CivilTime& utc, CivilTime& local);
    // Write local, a wall-clock time of the reader's, as the user's short
    // date, or as the user's time of day without seconds, in code page 932
    // (at most capacity bytes, no terminator). Return the bytes written, or a
    // value <= 0 when the platform cannot format it.
    int (*FormatDate)(const CivilTime& local, char* text, int capacity);
    int (*FormatTime)(const CivilTime& local, char* text, int capacity);
};
