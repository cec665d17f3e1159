// Where the module keeps its settings file: the path rule on given module paths.
#include <gtest/gtest.h>

#include <string>

#include "plugin/settings_path.h"

namespace {

// Each row gives a module path and the settings path due for it. With several dots only the last
// one counts, so Varnook.plugin.dll keeps ".plugin", and a path with no dot at all just gains
// ".ini".
TEST(SettingsPathTest, CutsAtTheLastDotAnywhereAndAppendsIni)
{
    struct Case {
        const char* modulePath;
        const char* settingsPath;
    };
    const Case cases[] = {
        {"C:\\Mail\\Varnook.dll", "C:\\Mail\\Varnook.ini"},
        {"C:\\Mail\\Varnook", "C:\\Mail\\Varnook.ini"},
        // The last "." is in a folder name: the path is cut there.
        {"C:\\Mail.d\\Varnook", "C:\\Mail.ini"},
        {"C:\\Mail.d\\Varnook.dll", "C:\\Mail.d\\Varnook.ini"},
        {"C:\\Mail\\Varnook.plugin.dll", "C:\\Mail\\Varnook.plugin.ini"},
        {"C:\\Mail\\Varnook.", "C:\\Mail\\Varnook.ini"},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a call which leaves the buffer untouched fails the comparison.
        char result[kSettingsPathSize] = "stale";
        const int length = SettingsPathForModulePath(c.modulePath, result);
        EXPECT_STREQ(result, c.settingsPath) << c.modulePath;
        // The returned length leaves out the NUL: "C:\\Mail.ini" counts as 11.
        EXPECT_EQ(length, static_cast<int>(std::string(c.settingsPath).size())) << c.modulePath;
    }
}

TEST(SettingsPathTest, AResultThatWouldNotFitIsEmpty)
{
    // 260 bytes hold 255 characters of cut path, ".ini" and the NUL.
    struct Case {
        const char* what;
        // std::string here, since these paths are built at run time to exact lengths.
        std::string modulePath;
        std::string settingsPath;
    };
    // 3 + 240 + 1 = 244 characters, so a stem of 255 takes 11 more and one of 256 takes 12.
    const std::string folder = "C:\\" + std::string(240, 'f') + "\\";
    // The cut path decides, not the length of the module path: 255 + 4 + NUL fills the 260 bytes
    // exactly and 256 is one too many. The 259-character path with an early dot is cut to 245
    // characters and fits.
    const Case cases[] = {
        {"stem of 255 fits", folder + std::string(255 - folder.size(), 'n') + ".dll",
         folder + std::string(255 - folder.size(), 'n') + ".ini"},
        {"stem of 256 does not", folder + std::string(256 - folder.size(), 'n') + ".dll", ""},
        {"259 characters, no extension", folder + std::string(259 - folder.size(), 'n'), ""},
        {"259 characters, cut early enough", folder + "a.b" + std::string(256 - folder.size(), 'n'),
         folder + "a.ini"},
        {"longer than the system's paths", std::string(1000, 'x'), ""},
    };
    for (const Case& c : cases) {
        // A refused path must overwrite this with an empty string, and return 0, to pass.
        char result[kSettingsPathSize] = "stale";
        const int length = SettingsPathForModulePath(c.modulePath.c_str(), result);
        EXPECT_EQ(std::string(result), c.settingsPath) << c.what;
        EXPECT_EQ(length, static_cast<int>(c.settingsPath.size())) << c.what;
    }
}

}  // namespace
