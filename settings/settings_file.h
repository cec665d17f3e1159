// settings_file.h -- keeping the header selection in the INI file beside the module.
#pragma once

// Full path of the settings file: the module's path with its extension
// replaced by ".ini". Empty when it could not be computed; the selection is
// then neither read nor written, since the profile functions would resolve an
// empty or bare name into the Windows folder.
constexpr int kSettingsPathSize = 260;
extern char SettingsFilePath[kSettingsPathSize];

// Fills HeaderSelection from the file (section "main": "noheader", "n", "00"..)
// and DisplaySettings (section "display": "decode", "unfold", "ignorecase",
// "localdate", "shortlists", "sender", each on when not 0, and "listlength"
// as the number it reads). Runs once, on an empty selection; it releases
// nothing first.
void LoadSettings();

// Writes HeaderSelection to the file, then DisplaySettings as "0"/"1" in
// section "display" when a switch is on or the file has that section (a file
// without it stays as it always was); "localdate", "shortlists" and "sender"
// only when on or the file has that key; "listlength" never. Keys of a longer
// earlier list stay. Failed writes are not detected.
void SaveSettings();
