// local_clock_win32.cpp -- the reader's own time of a sent instant, by Windows.
#include "plugin/local_clock_win32.h"

#include <windows.h>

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

// A null zone is the one the system has now, with its daylight-saving rules
// applied to the instant's own date.
int ConvertToLocalTime(const CivilTime& utc, CivilTime& local)
{
    const SYSTEMTIME universal = ToSystemTime(utc);
    SYSTEMTIME system;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &system)) return -1;
    local = CivilTime{system.wYear, system.wMonth, system.wDay,   system.wHour,
                      system.wMinute, system.wSecond, system.wDayOfWeek};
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
