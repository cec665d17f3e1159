// settings_path.cpp -- where the module keeps its settings file.
#include "plugin/settings_path.h"

#include <cstring>

#include "settings/settings_file.h"

int SettingsPathForModulePath(const char* modulePath, char (&result)[kSettingsPathSize])
{
    static constexpr char kExtension[] = ".ini";
    result[0] = '\0';
    std::size_t stem = std::strlen(modulePath);
    if (const char* dot = std::strrchr(modulePath, '.')) stem = static_cast<std::size_t>(dot - modulePath);
    if (stem + sizeof kExtension > sizeof result) return 0;
    std::memcpy(result, modulePath, stem);
    std::memcpy(result + stem, kExtension, sizeof kExtension);
    return static_cast<int>(stem + sizeof kExtension - 1);
}

void ComputeSettingsFilePath(HMODULE module)
{
    char modulePath[kSettingsPathSize];
    const DWORD length = GetModuleFileNameA(module, modulePath, sizeof modulePath);
    // A full buffer means the path was cut short and is not this module's.
    if (length == 0 || length >= sizeof modulePath) {
        SettingsFilePath[0] = '\0';
        return;
    }
    SettingsPathForModulePath(modulePath, SettingsFilePath);
}
