// fixed_clock.h -- stand-ins for the platform's local-time steps, with zone
// rules of their own, for native tests, fuzz targets and benchmarks (the DLL
// asks Windows).
#pragma once

#include "text/date/local_clock.h"

// Each formats a date as "2026/12/22" and a time as "02:00". Their calendar
// arithmetic is glibc's (timegm, gmtime_r), not the core's.
//
// Tokyo: +0900 all year.
extern const LocalClock kTokyoClock;
// New York: -0500, and -0400 from the second Sunday of March, 02:00 local
// (07:00 UTC), to the first Sunday of November, 02:00 local (06:00 UTC), as
// the United States count since 2007; before 2007 by the rules of 1987 to
// 2006 (earlier years too), from the first Sunday of April to the last of
// October.
extern const LocalClock kNewYorkClock;
// India: +0530 all year.
extern const LocalClock kIndiaClock;
// A platform that cannot tell the local time.
extern const LocalClock kFailingClock;
