// settings_path.h -- where the module keeps its settings file.
#pragma once

#include <windows.h>

#include "settings/settings_file.h"

// Fills SettingsFilePath from the module's own path: cut at its last "."
// (anywhere in the path, folders included), then ".ini" appended. Leaves it
// empty when the module path was truncated or the result would not fit in
// kSettingsPathSize bytes, so that no settings are read from or written to a
// wrong file.
void ComputeSettingsFilePath(HMODULE module);

// The same rule on a given module path; the result is empty when it does not
// fit. Returns the length of the result.
int SettingsPathForModulePath(const char* modulePath, char (&result)[kSettingsPathSize]);
