// local_clock_win32.h -- the reader's own time of a sent instant, by Windows.
#pragma once

#include "text/date/local_clock.h"

// SystemTimeToTzSpecificLocalTime with the current time zone's rules of the
// instant's year (GetTimeZoneInformationForYear, where the system has it), and
// GetDateFormatW / GetTimeFormatW (the user's short date, the time without
// seconds) converted into code page 932.
extern const LocalClock Win32LocalClock;
