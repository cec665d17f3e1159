// local_clock_win32.cpp -- the reader's own time of a sent instant, by Windows.
#include "plugin/local_clock_win32.h"

#include <windows.h>

#include <cstring>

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

// GetTimeZoneInformationForYear, looked up rather than imported, so that the
// DLL still loads on a system without it (Windows XP has none); looked up at
// the first date shown. Only the host's window thread shows mail, and a
// function-local static would bring in the runtime's thread-safe guards.
struct ZoneForYearLookup {
    bool done;
    ZoneForYearFunction function;  // null where the system has none
};
ZoneForYearLookup ZoneForYearState{false, nullptr};

ZoneForYearFunction ZoneForYear()
{
    if (!ZoneForYearState.done) {
        if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
            const FARPROC address = GetProcAddress(kernel, "GetTimeZoneInformationForYear");
            static_assert(sizeof ZoneForYearState.function == sizeof address, "function pointers of one size");
            std::memcpy(&ZoneForYearState.function, &address, sizeof address);
        }
        ZoneForYearState.done = true;
    }
    return ZoneForYearState.function;
}

// universal by the system zone's rules of the given year; false where the
// system cannot give them. A null zone would be the rules the zone has now,
// applied to every year: a date before 2007 read in New York would get
// today's United States summer time.
bool ConvertByRulesOf(int year, const SYSTEMTIME& universal, SYSTEMTIME& local)
{
    const ZoneForYearFunction zoneForYear = ZoneForYear();
    TIME_ZONE_INFORMATION zone;
    if (zoneForYear == nullptr || year < 1 || year > 0xffff || !zoneForYear(static_cast<USHORT>(year), nullptr, &zone))
        return false;
    return SystemTimeToTzSpecificLocalTime(&zone, &universal, &local) != FALSE;
}

// By the rules of the year the instant falls in. The rules that count are
// those of the local date's year, which in the first or last hours of a year
// is not the UTC one: then the conversion is made again by that year's rules.
// Where the system has no rules by year, by the ones it has now.
int ConvertToLocalTime(const CivilTime& utc, CivilTime& local)
{
    const SYSTEMTIME universal = ToSystemTime(utc);
    SYSTEMTIME system;
    if (ConvertByRulesOf(utc.year, universal, system)) {
        SYSTEMTIME again;
        if (system.wYear != utc.year && ConvertByRulesOf(system.wYear, universal, again)) system = again;
    } else if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &system)) {
        return -1;
    }
    local = ToCivilTime(system);
    return 0;
}

// The wide forms, converted here: the ANSI ones give the ANSI code page's
// bytes (1252 under an English Windows, where a French or German format's
// letters would then be wrong in the block), while the block is always shown
// as code page 932. A character code page 932 lacks becomes "?".
int ConvertFormatted(const wchar_t* units, int written, char* text, int capacity)
{
    // written counts the terminator.
    if (written <= 1) return -1;
    return WideCharToMultiByte(932, 0, units, written - 1, text, capacity, nullptr, nullptr);
}

// GetDateFormatW and GetTimeFormatW take the same arguments.
using FormatFunction = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

// local in the user's format of format with flags, in code page 932.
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

const LocalClock Win32LocalClock{ConvertToLocalTime, FormatLocalDate, FormatLocalTime};
