// local_clock_win32.h -- the reader's own time of a sent instant, by Windows.
#pragma once

#include <windows.h>

#include "text/date/local_clock.h"

// SystemTimeToTzSpecificLocalTime with the current time zone's rules of the
// instant's year (GetTimeZoneInformationForYear, where the system has it), and
// GetDateFormatW / GetTimeFormatW (the user's short date, the time without
// seconds) converted into code page 932.
// The rules of the years last used are kept while the zone stays the one
// they belong to (which every date shown asks the system), so that a change
// of the zone is seen at once.
extern const LocalClock Win32LocalClock;

// Looks up the kept years' rules again, so that a change of the zone
// database's rules for them (an update of the system's zone rules while the
// client runs) is seen: called on the host's minute tick, off the path of a
// mail shown. Does nothing before a date has been shown.
void RefreshKeptZoneRules();

// How the zone the system has now is read, in GetDynamicTimeZoneInformation's
// shape; null (as in the DLL) for that function itself. A Windows test
// program built with this file puts a stand-in here, to change the zone while
// it runs as a user can: under Wine the zone follows TZ, fixed for a process.
using CurrentZoneReader = DWORD(WINAPI*)(PDYNAMIC_TIME_ZONE_INFORMATION);
extern CurrentZoneReader CurrentZoneStandIn;
