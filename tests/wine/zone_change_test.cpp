// The reader's time of a Date when the time zone changes while the client
// runs: the next date shown is in the new zone, before any minute tick.
//
// Wine's zone follows TZ, fixed for a process, so the zone is a stand-in here
// that the test changes (plugin/local_clock_win32.h); each year's rules still
// come from Wine's zone database by the zone's key, as the DLL reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "plugin/local_clock_win32.h"
#include "text/date/local_date_note.h"

namespace {

DYNAMIC_TIME_ZONE_INFORMATION standInZone{};

DWORD WINAPI ReadStandInZone(PDYNAMIC_TIME_ZONE_INFORMATION zone)
{
    *zone = standInZone;
    return TIME_ZONE_ID_UNKNOWN;
}

// The zone the system reports: its key in the zone database and its bias.
void SetZone(const wchar_t* key, LONG bias)
{
    standInZone = DYNAMIC_TIME_ZONE_INFORMATION{};
    standInZone.Bias = bias;
    std::wcsncpy(standInZone.TimeZoneKeyName, key, sizeof standInZone.TimeZoneKeyName / sizeof(wchar_t) - 1);
}

std::string ShownNote(const char* date)
{
    char note[kLocalDateNoteCapacity];
    return std::string(note, WriteLocalDateNote(date, Win32LocalClock, note));
}

TEST(ZoneChange, TheNextDateIsShownInTheNewZoneBeforeAnyTick)
{
    struct Step {
        const wchar_t* key;
        LONG bias;
        const char* note;  // for the Date below, in the ja_JP formats
    };
    const Step steps[] = {
        {L"Tokyo Standard Time", -540, " (2026/12/22 2:00)"},
        {L"Eastern Standard Time", 300, " (2026/12/21 12:00)"},
        {L"Tokyo Standard Time", -540, " (2026/12/22 2:00)"},
    };
    CurrentZoneStandIn = ReadStandInZone;
    for (const Step& step : steps) {
        SetZone(step.key, step.bias);
        EXPECT_EQ(ShownNote("Mon, 21 Dec 2026 09:00:00 -0800"), step.note) << step.note;
    }
    CurrentZoneStandIn = nullptr;
}

}  // namespace
