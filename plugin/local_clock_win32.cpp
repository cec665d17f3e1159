// local_clock_win32.cpp -- the reader's own time of a sent instant, by Windows.
#include "plugin/local_clock_win32.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "text/date/local_date_note.h"

namespace {

SYSTEMTIME ToSystemTime(const CivilTime& time)
{
    SYSTEMTIME system{};
    system.wYear = static_cast<WORD>(time.year);
    system.wMonth = static_cast<WORD>(time.month);
    system.wDayOfWeek = static_cast<WORD>(time.weekday);
    system.wDay = static_cast<WORD>(time.day);
    system.wHour = static_cast<WORD>(time.hour);
    system.wMinute = static_cast<WORD>(time.minute);
    system.wSecond = static_cast<WORD>(time.second);
    return system;
}

CivilTime ToCivilTime(const SYSTEMTIME& system)
{
    return CivilTime{system.wYear,   system.wMonth,  system.wDay,      system.wHour,
                     system.wMinute, system.wSecond, system.wDayOfWeek};
}

using ZoneForYearFunction = BOOL(WINAPI*)(USHORT, PDYNAMIC_TIME_ZONE_INFORMATION, LPTIME_ZONE_INFORMATION);
using CurrentZoneFunction = DWORD(WINAPI*)(PDYNAMIC_TIME_ZONE_INFORMATION);

// GetTimeZoneInformationForYear and GetDynamicTimeZoneInformation, looked up
// rather than imported, so that the DLL still loads on a system without them
// (Windows XP has neither); looked up at the first date shown. Only the
// host's window thread shows mail, and a function-local static would bring
// in the runtime's thread-safe guards.
struct ZoneFunctions {
    bool done;
    ZoneForYearFunction forYear;  // null where the system has none
    CurrentZoneFunction current;
};
ZoneFunctions ZoneFunctionState{false, nullptr, nullptr};

template <typename Function>
void LookUp(HMODULE module, const char* name, Function& function)
{
    const FARPROC address = GetProcAddress(module, name);
    static_assert(sizeof function == sizeof address, "function pointers of one size");
    std::memcpy(&function, &address, sizeof address);
}

const ZoneFunctions& Zone()
{
    if (!ZoneFunctionState.done) {
        if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
            LookUp(kernel, "GetTimeZoneInformationForYear", ZoneFunctionState.forYear);
            LookUp(kernel, "GetDynamicTimeZoneInformation", ZoneFunctionState.current);
        }
        if (ZoneFunctionState.current == nullptr) ZoneFunctionState.forYear = nullptr;
        ZoneFunctionState.done = true;
    }
    return ZoneFunctionState;
}

// The rules of a year are read from the registry's zone database on every
// call (several registry reads: 0.7-0.9 ms under Wine, nearly all of a
// mail's time), so those of the last few years looked up are kept while the
// zone is the one they were looked up in. A Date needs one year, two in the
// first or last hours of a year; a folder being read spans a few.
constexpr int kKeptYears = 4;
struct KeptRules {
    int year;  // 0 for an empty place
    TIME_ZONE_INFORMATION zone;
};
struct ZoneRulesState {
    // The zone as GetDynamicTimeZoneInformation gave it when the rules below
    // were looked up, for that zone.
    DYNAMIC_TIME_ZONE_INFORMATION current;
    KeptRules kept[kKeptYears];
    int next;  // the place the next year looked up takes
};
ZoneRulesState ZoneRules{};

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether two of GetDynamicTimeZoneInformation's answers are the same zone
// with the same rules now: its key, the switch that turns summer time off,
// and the offsets and change dates of the present year. The display names
// are left out: they follow the user's language, not the rules.
bool SameZone(const DYNAMIC_TIME_ZONE_INFORMATION& a, const DYNAMIC_TIME_ZONE_INFORMATION& b)
{
    return a.Bias == b.Bias && a.StandardBias == b.StandardBias && a.DaylightBias == b.DaylightBias &&
           SameTime(a.StandardDate, b.StandardDate) && SameTime(a.DaylightDate, b.DaylightDate) &&
           a.DynamicDaylightTimeDisabled == b.DynamicDaylightTimeDisabled &&
           std::wcsncmp(a.TimeZoneKeyName, b.TimeZoneKeyName, sizeof a.TimeZoneKeyName / sizeof(wchar_t)) == 0;
}

// Makes the kept rules those of the zone the system has now: asked of it on
// every mail, so a change of the zone, of its summer-time switch or of this
// year's rules is seen by the next date shown. False where the system cannot
// tell the zone.
bool KeepRulesOfCurrentZone(const ZoneFunctions& functions)
{
    const CurrentZoneReader current = CurrentZoneStandIn != nullptr ? CurrentZoneStandIn : functions.current;
    DYNAMIC_TIME_ZONE_INFORMATION now;
    std::memset(&now, 0, sizeof now);
    if (current(&now) == TIME_ZONE_ID_INVALID) return false;
    if (!SameZone(now, ZoneRules.current)) {
        ZoneRules = ZoneRulesState{};
        ZoneRules.current = now;
    }
    return true;
}

// The current zone's rules of year, kept or looked up (then kept).
bool RulesOf(const ZoneFunctions& functions, int year, TIME_ZONE_INFORMATION& zone)
{
    for (const KeptRules& kept : ZoneRules.kept) {
        if (kept.year == year) {
            zone = kept.zone;
            return true;
        }
    }
    if (!functions.forYear(static_cast<USHORT>(year), &ZoneRules.current, &zone)) return false;
    KeptRules& place = ZoneRules.kept[ZoneRules.next];
    place = KeptRules{year, zone};
    ZoneRules.next = (ZoneRules.next + 1) % kKeptYears;
    return true;
}

// universal by the system zone's rules of the given year; false where the
// system cannot give them. A null zone would be the rules the zone has now,
// applied to every year: a date before 2007 read in New York would get
// today's United States summer time.
bool ConvertByRulesOf(const ZoneFunctions& functions, int year, const SYSTEMTIME& universal, SYSTEMTIME& local)
{
    TIME_ZONE_INFORMATION zone;
    if (year < 1 || year > 0xffff || !RulesOf(functions, year, zone)) return false;
    return SystemTimeToTzSpecificLocalTime(&zone, &universal, &local) != FALSE;
}

// By the rules of the year the instant falls in. The rules that count are
// those of the local date's year, which in the first or last hours of a year
// is not the UTC one: then the conversion is made again by that year's rules.
// Where the system has no rules by year, by the ones it has now.
int ConvertToLocalTime(const CivilTime& utc, CivilTime& local)
{
    const SYSTEMTIME universal = ToSystemTime(utc);
    const ZoneFunctions& functions = Zone();
    SYSTEMTIME system;
    if (functions.forYear != nullptr && KeepRulesOfCurrentZone(functions) &&
        ConvertByRulesOf(functions, utc.year, universal, system)) {
        SYSTEMTIME again;
        if (system.wYear != utc.year && ConvertByRulesOf(functions, system.wYear, universal, again)) system = again;
    } else if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &system)) {
        return -1;
    }
    local = ToCivilTime(system);
    return 0;
}

// The wide forms, converted here into the ANSI code page, which the client
// shows the block in ("März" or "décembre" stays whole in code page 1252).
// The ANSI forms would give the bytes of the user's locale's code page
// instead, where the user's locale differs from the system's (a user of
// German formats on a Japanese Windows). A character the code page lacks
// becomes Windows' best fit or "?".
int ConvertFormatted(const wchar_t* units, int written, char* text, int capacity)
{
    // written counts the terminator.
    if (written <= 1) return -1;
    return WideCharToMultiByte(CP_ACP, 0, units, written - 1, text, capacity, nullptr, nullptr);
}

// GetDateFormatW and GetTimeFormatW take the same arguments.
using FormatFunction = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

// local in the user's format of format with flags, in the ANSI code page.
int FormatLocal(FormatFunction format, DWORD flags, const CivilTime& local, char* text, int capacity)
{
    const SYSTEMTIME system = ToSystemTime(local);
    wchar_t units[kLocalDatePartCapacity];
    return ConvertFormatted(units, format(LOCALE_USER_DEFAULT, flags, &system, nullptr, units, kLocalDatePartCapacity),
                            text, capacity);
}

int FormatLocalDate(const CivilTime& local, char* text, int capacity)
{
    return FormatLocal(GetDateFormatW, DATE_SHORTDATE, local, text, capacity);
}

int FormatLocalTime(const CivilTime& local, char* text, int capacity)
{
    return FormatLocal(GetTimeFormatW, TIME_NOSECONDS, local, text, capacity);
}

}  // namespace

CurrentZoneReader CurrentZoneStandIn = nullptr;

const LocalClock Win32LocalClock{ConvertToLocalTime, FormatLocalDate, FormatLocalTime};

void RefreshKeptZoneRules()
{
    bool anyKept = false;
    for (const KeptRules& kept : ZoneRules.kept) anyKept = anyKept || kept.year != 0;
    if (!anyKept) return;
    const ZoneFunctions& functions = Zone();
    if (!KeepRulesOfCurrentZone(functions)) return;
    for (KeptRules& kept : ZoneRules.kept) {
        if (kept.year != 0 && !functions.forYear(static_cast<USHORT>(kept.year), &ZoneRules.current, &kept.zone))
            kept.year = 0;
    }
}
