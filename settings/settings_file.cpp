// settings_file.cpp -- keeping the header selection in the INI file beside the module.
#include "settings/settings_file.h"

#include <windows.h>

#include "settings/display_settings.h"
#include "settings/header_selection.h"

char SettingsFilePath[kSettingsPathSize] = "";

namespace {

constexpr const char kSection[] = "main";
constexpr const char kDisplaySection[] = "display";
// A name read back holds at most 2046 characters.
constexpr int kNameBufferSize = 2047;

void FormatNameKey(char (&key)[16], int index)
{
    wsprintfA(key, "%02d", index);
}

// The [display] switches, in the order a save writes them. The first three
// are written whenever the section is, as they always were; a later key only
// when it is on or already in the file, so that a section saved before that
// key existed keeps its bytes while the switch stays off.
struct DisplayKey {
    const char* key;
    bool DisplayOptions::*option;
    bool writtenWithTheSection;
};
constexpr DisplayKey kDisplayKeys[] = {
    {"decode", &DisplayOptions::decode, true},
    {"unfold", &DisplayOptions::unfold, true},
    {"ignorecase", &DisplayOptions::ignoreCase, true},
    {"localdate", &DisplayOptions::localDate, false},
    {"shortlists", &DisplayOptions::shortLists, false},
    {"sender", &DisplayOptions::sender, false},
};
// How many addresses a shortened list shows. Only ever written by hand: a
// save leaves the key as it stands, so the value is read as the number it
// is (not a number reads 0) and the block decides what it means.
constexpr const char kListLengthKey[] = "listlength";

// Most files have no [display]: one look for the section costs less at
// start-up than a read of each key.
bool HasDisplaySection()
{
    char keys[64];
    return GetPrivateProfileStringA(kDisplaySection, nullptr, "", keys, sizeof keys, SettingsFilePath) > 0;
}

// A key with any value, empty included, is there; the default comes back
// only for a missing one (or one whose value is that default, a byte no one
// types).
bool HasDisplayKey(const char* key)
{
    constexpr char kMissing[] = "\x01";
    char value[4];
    GetPrivateProfileStringA(kDisplaySection, key, kMissing, value, sizeof value, SettingsFilePath);
    return value[0] != kMissing[0] || value[1] != '\0';
}

void LoadDisplaySettings()
{
    if (!HasDisplaySection()) return;
    for (const DisplayKey& d : kDisplayKeys)
        DisplaySettings.*d.option = GetPrivateProfileIntA(kDisplaySection, d.key, 0, SettingsFilePath) != 0;
    DisplaySettings.listLength =
        static_cast<int>(GetPrivateProfileIntA(kDisplaySection, kListLengthKey, 0, SettingsFilePath));
}

// A file without the section keeps its bytes as they always were after a
// save; once the user has put the section in, a save writes its switches.
void SaveDisplaySettings()
{
    bool anyOn = false;
    for (const DisplayKey& d : kDisplayKeys) anyOn = anyOn || DisplaySettings.*d.option;
    if (!anyOn && !HasDisplaySection()) return;
    for (const DisplayKey& d : kDisplayKeys) {
        const bool on = DisplaySettings.*d.option;
        if (!on && !d.writtenWithTheSection && !HasDisplayKey(d.key)) continue;
        WritePrivateProfileStringA(kDisplaySection, d.key, on ? "1" : "0", SettingsFilePath);
    }
}

}  // namespace

void LoadSettings()
{
    HeaderSelection.showMissing = false;
    HeaderSelection.count = 0;
    DisplaySettings = DisplayOptions{};
    if (SettingsFilePath[0] == '\0') return;
    LoadDisplaySettings();

    HeaderSelection.showMissing =
        GetPrivateProfileIntA(kSection, "noheader", 0, SettingsFilePath) != 0;
    const int stored = static_cast<int>(GetPrivateProfileIntA(kSection, "n", 0, SettingsFilePath));
    // A negative count is kept so that the next save writes it back as it was;
    // a count past the limit loads the first names only and is saved as the limit.
    if (stored <= 0) {
        HeaderSelection.count = stored;
        return;
    }
    const int wanted = stored < kMaxHeaderNames ? stored : kMaxHeaderNames;
    char value[kNameBufferSize];
    for (int i = 0; i < wanted; ++i) {
        char key[16];
        FormatNameKey(key, i);
        GetPrivateProfileStringA(kSection, key, "", value, sizeof value, SettingsFilePath);
        char* copy = CopyHeaderName(value);
        if (copy == nullptr) break;
        HeaderSelection.names[i] = copy;
        HeaderSelection.count = i + 1;
    }
}

void SaveSettings()
{
    if (SettingsFilePath[0] == '\0') return;
    char number[16];
    WritePrivateProfileStringA(kSection, "noheader", HeaderSelection.showMissing ? "1" : "0",
                               SettingsFilePath);
    wsprintfA(number, "%d", HeaderSelection.count);
    WritePrivateProfileStringA(kSection, "n", number, SettingsFilePath);
    const int held = HeldHeaderNameCount();
    for (int i = 0; i < held; ++i) {
        char key[16];
        FormatNameKey(key, i);
        WritePrivateProfileStringA(kSection, key, HeaderSelection.names[i], SettingsFilePath);
    }
    SaveDisplaySettings();
}
