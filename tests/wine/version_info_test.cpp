// The version record in Varnook.dll's resources, read back as Windows reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "varnook_version.h"

namespace {

// The DLL is built into the same folder as this program.
std::string PluginPath()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    // Keeps the trailing backslash, so the DLL's name can follow directly.
    return folder.substr(0, folder.find_last_of('\\') + 1) + "Varnook.dll";
}

TEST(VersionInfo, NamesThePluginInJapanese)
{
    const std::string path = PluginPath();
    DWORD ignored = 0;
    // A size of 0 means the file or its version record could not be read; the test stops there,
    // before a buffer is made from it.
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << path;
    // The queries below hand out pointers into this buffer, not copies, so it has to outlive
    // fixed, translation and every value.
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    // Major in the high word, minor in the low one: a version 2.5 would be 0x00020005. The lower
    // half of the version, dwFileVersionLS, is not compared.
    constexpr DWORD kVersionMS = (VARNOOK_VERSION_MAJOR << 16) | VARNOOK_VERSION_MINOR;
    EXPECT_EQ(fixed->dwFileVersionMS, kVersionMS);
    EXPECT_EQ(fixed->dwProductVersionMS, kVersionMS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    // The layout of one entry in the Translation array; only the first entry is checked.
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT translationSize = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &translationSize));
    EXPECT_EQ(translation->language, 0x0411);
    EXPECT_EQ(translation->codePage, 932);

    struct Field {
        const char* name;
        const char* value;
    };
    const Field fields[] = {
        {"CompanyName", VARNOOK_VENDOR},
        {"ProductName", VARNOOK_DISPLAY_NAME},
        {"FileVersion", VARNOOK_VERSION_TEXT},
        {"ProductVersion", VARNOOK_VERSION_TEXT},
        {"OriginalFilename", "Varnook.dll"},
        // "指定したメールヘッダをメール本文内に表示します。" in code page 932.
        {"FileDescription",
         "\x8e\x77\x92\xe8\x82\xb5\x82\xbd\x83\x81\x81\x5b\x83\x8b\x83\x77\x83\x62\x83\x5f"
         "\x82\xf0\x83\x81\x81\x5b\x83\x8b\x96\x7b\x95\xb6\x93\xe0\x82\xc9\x95\x5c\x8e\xa6"
         "\x82\xb5\x82\xdc\x82\xb7\x81\x42"},
    };
    for (const Field& field : fields) {
        // The block's name is the language and code page from above as eight hex digits: 0411,
        // then 03a4, which is 932. A record under another pair is not found, even if its texts are
        // right.
        const std::string query = std::string("\\StringFileInfo\\041103a4\\") + field.name;
        char* value = nullptr;
        UINT valueSize = 0;
        // Stops at a missing field, since value would still be null in the comparison below.
        ASSERT_TRUE(VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &valueSize))
            << field.name;
        // The ANSI query gives text in the process's code page, so the Japanese description
        // matches byte for byte only when that is 932; the test has to run under such a locale.
        EXPECT_STREQ(value, field.value) << field.name;
    }
}

}  // namespace
