// The real Varnook.dll's callbacks, raised by a stand-in client as the client raises them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "hoststub/host_stub.h"
#include "hoststub/plugin_heap.h"
#include "varnook_version.h"

namespace {

// Refuses to create windows. The settings dialog, even one that never
// activates, takes the desktop's foreground from the test programs running
// beside this one, which look at their own dialog's focus; without its window
// the setup callback still has to answer 1.
LRESULT CALLBACK RefuseWindows(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class PluginCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHostStub(); }
    void TearDown() override
    {
        plugin.Remove();
        ResetHostStub();
    }
    void Load(const std::string& ini = "")
    {
        ASSERT_EQ(plugin.Load(ini), 1);
        ASSERT_EQ(CountPluginCallbacks(plugin), 16);
    }

    PrivatePlugin plugin{"callbacks"};
};

TEST_F(PluginCallbacksTest, FillsTheDescriptionRecordAndNothingElse)
{
    Load();
    unsigned char record[1024];
    std::memset(record, 0xCC, sizeof record);
    EXPECT_EQ(plugin.BKC_OnPlugInInfo(record), 0);

    struct Field {
        int offset;
        std::string text;
    };
    // "指定したメールヘッダをメール本文内に表示します。", code page 932.
    const Field fields[] = {
        {0, VARNOOK_DISPLAY_NAME},
        {80, VARNOOK_VENDOR},
        {160, VARNOOK_VERSION_TEXT},
        {240, "\x8e\x77\x92\xe8\x82\xb5\x82\xbd\x83\x81\x81\x5b\x83\x8b\x83\x77\x83\x62\x83\x5f"
              "\x82\xf0\x83\x81\x81\x5b\x83\x8b\x96\x7b\x95\xb6\x93\xe0\x82\xc9\x95\x5c\x8e\xa6"
              "\x82\xb5\x82\xdc\x82\xb7\x81\x42"},
    };
    unsigned char expected[sizeof record];
    std::memset(expected, 0xCC, sizeof expected);
    for (const Field& field : fields) std::memcpy(expected + field.offset, field.text.c_str(), field.text.size() + 1);
    for (std::size_t i = 0; i < sizeof record; ++i) ASSERT_EQ(record[i], expected[i]) << "byte " << i;

    // The description's bytes are the Japanese text in the system's code page.
    wchar_t description[64] = L"";
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(record + 240), -1, description, 64);
    EXPECT_STREQ(description, L"指定したメールヘッダをメール本文内に表示します。");
    EXPECT_EQ(fields[3].text.size(), 48u);
}

TEST_F(PluginCallbacksTest, AnswersEveryCallbackWithItsFixedResult)
{
    Load();
    HWND owner = CreateWindowExA(0, "STATIC", "client", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    HWND composition = CreateCompositionWindow("Hello\r\n", "text/plain", "To: a\r\n\r\nHello\r\n");
    ASSERT_NE(composition, nullptr);
    char record[1024] = {};
    HHOOK hook = SetWindowsHookExA(WH_CBT, RefuseWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    struct Case {
        const char* callback;
        std::function<int()> call;
        int result;
    };
    const Case cases[] = {
        {"BKC_OnStart", [&] { return plugin.BKC_OnStart(); }, 0},
        {"BKC_OnOpenMail", [&] { return plugin.BKC_OnOpenMail("1"); }, 0},
        {"BKC_OnOpenCompose", [&] { return plugin.BKC_OnOpenCompose(composition, 5); }, 0},
        {"BKC_OnPlugInInfo", [&] { return plugin.BKC_OnPlugInInfo(record); }, 0},
        {"BKC_OnMenuInit", [&] { return plugin.BKC_OnMenuInit(1, 2, 3); }, 0},
        {"BKC_OnKeyDispatch", [&] { return plugin.BKC_OnKeyDispatch(1, 2, 3); }, 0},
        {"BKC_OnOpenFolder", [&] { return plugin.BKC_OnOpenFolder(1); }, 0},
        {"BKC_OnSend", [&] { return plugin.BKC_OnSend(1); }, 0},
        {"BKC_OnFinishRetrieve", [&] { return plugin.BKC_OnFinishRetrieve(1); }, 0},
        {"BKC_OnOutgoing", [&] { return plugin.BKC_OnOutgoing(1, 2); }, 0},
        {"BKC_OnRetrieve", [&] { return plugin.BKC_OnRetrieve(1, 2); }, 0},
        {"BKC_OnEveryMinute", [&] { return plugin.BKC_OnEveryMinute(); }, 0},
        {"BKC_OnDragDrop", [&] { return plugin.BKC_OnDragDrop(1, 2, 3, 4); }, 0},
        {"BKC_OnBeforeFilter2", [&] { return plugin.BKC_OnBeforeFilter2(1, 2, 3, 4); }, 0},
        // The dialog cannot open here; the client is told 1 all the same, each time.
        {"BKC_OnPlugInSetup", [&] { return plugin.BKC_OnPlugInSetup(owner); }, 1},
        {"BKC_OnPlugInSetup again", [&] { return plugin.BKC_OnPlugInSetup(owner); }, 1},
        {"BKC_OnExit", [&] { return plugin.BKC_OnExit(); }, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.callback;
        PumpMessages();
    }
    UnhookWindowsHookEx(hook);
    // A settings dialog would be owned by the client's window and go with it,
    // before the module that runs it is unloaded.
    DestroyWindow(owner);
    PumpMessages();
}

TEST_F(PluginCallbacksTest, StartOpenMailExitReadsShowsAndSavesTheSelection)
{
    Load("[main]\r\nnoheader=5\r\nn=2\r\n00=Subject\r\n01=From\r\n");
    ASSERT_EQ(plugin.BKC_OnStart(), 0);

    HostStub.header = "From: Alice <alice@example.com>\r\nSubject: Lunch\r\nX-Mailer: Becky!";
    HostStub.viewerText = "See you at noon.\r\n";
    HostStub.viewerMimeType = "text/plain";
    ASSERT_EQ(plugin.BKC_OnOpenMail("mail-7"), 0);
    EXPECT_EQ(HostStub.lastHeaderMailId, "mail-7");
    EXPECT_EQ(HostStub.lastGetTextCapacity, 256);
    ASSERT_EQ(HostStub.setTextCalls, 1);
    EXPECT_EQ(HostStub.lastSetTextMode, -2);
    EXPECT_EQ(HostStub.viewerBlock, "Subject: Lunch\r\nFrom: Alice <alice@example.com>\r\n\r\n");
    EXPECT_TRUE(HostStub.lastSetTextWasHostBlock);

    ASSERT_EQ(plugin.BKC_OnExit(), 0);
    plugin.Unload();
    // The save at exit writes the flag back in its own form.
    EXPECT_EQ(plugin.IniValue("main", "noheader"), "1");
    EXPECT_EQ(plugin.IniValue("main", "n"), "2");
    EXPECT_EQ(plugin.IniValue("main", "01"), "From");
}

// The names read at start are the plug-in's own heap blocks; unloading it
// gives every one back, counted at the plug-in's own imports of the C runtime.
TEST_F(PluginCallbacksTest, UnloadReleasesTheNamesItRead)
{
    Load("[main]\r\nn=3\r\n00=Subject\r\n01=From\r\n02=To\r\n");
    ASSERT_GE(WatchPluginHeap(plugin.module), 2) << "malloc and free";
    ASSERT_EQ(plugin.BKC_OnStart(), 0);
    EXPECT_EQ(PluginHeapBlocks(), 3);
    ASSERT_EQ(plugin.BKC_OnExit(), 0);
    plugin.Unload();
    EXPECT_EQ(PluginHeapBlocks(), 0);
}

// A module file without an extension, in a folder whose name holds a ".":
// its settings file is named after the folder, beside it.
TEST(PluginSettingsPathTest, ADottedFolderNamesTheSettingsFile)
{
    ResetHostStub();
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
    char stem[MAX_PATH];
    std::snprintf(stem, sizeof stem, "%svarnook-dotted-%lu", temp, GetCurrentProcessId());
    const std::string folder = std::string(stem) + ".d";
    const std::string module = folder + "\\Varnook";
    const std::string settings = std::string(stem) + ".ini";
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA(settings.c_str());
    ASSERT_TRUE(CopyFileA((HostFolder() + "Varnook.dll").c_str(), module.c_str(), FALSE));

    PluginCallbacks plugin;
    // A trailing "." keeps the loader from adding ".dll".
    ASSERT_EQ(LoadPlugin((module + ".").c_str(), plugin), 1);
    EXPECT_EQ(plugin.BKC_OnStart(), 0);
    EXPECT_EQ(plugin.BKC_OnExit(), 0);
    UnloadPlugin(plugin);

    EXPECT_EQ(ReadIniValue(settings, "main", "n"), "0");
    EXPECT_FALSE(FileExists(module + ".ini"));
    DeleteFileA(settings.c_str());
    DeleteFileA(module.c_str());
    RemoveDirectoryA(folder.c_str());
}

// A module path longer than the 259 characters GetModuleFileNameA can give
// back comes back cut short; a settings file named after the cut path would
// be some other file, so the module keeps no settings file at all.
TEST(PluginSettingsPathTest, ATruncatedModulePathKeepsNoSettingsFile)
{
    ResetHostStub();
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    wchar_t stem[MAX_PATH];
    swprintf(stem, MAX_PATH, L"%lsvarnook-long-%lu", temp, GetCurrentProcessId());
    // The cut path still holds this folder's ".", so a cut there would fit.
    std::wstring folder = std::wstring(L"\\\\?\\") + stem + L".d";
    std::vector<std::wstring> created{folder};
    CreateDirectoryW(folder.c_str(), nullptr);
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(60, L'f');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        created.push_back(folder);
    }
    const std::wstring module = folder + L"\\Varnook.dll";
    const std::string hostFolder = HostFolder();
    const std::wstring original = std::wstring(hostFolder.begin(), hostFolder.end()) + L"Varnook.dll";
    ASSERT_TRUE(CopyFileW(original.c_str(), module.c_str(), FALSE));
    const std::wstring cutSettings = std::wstring(stem) + L".ini";
    DeleteFileW(cutSettings.c_str());

    HMODULE loaded = LoadLibraryW(module.c_str());
    ASSERT_NE(loaded, nullptr);
    auto start = reinterpret_cast<int(WINAPI*)()>(GetProcAddress(loaded, "BKC_OnStart"));
    auto exit = reinterpret_cast<int(WINAPI*)()>(GetProcAddress(loaded, "BKC_OnExit"));
    ASSERT_TRUE(start != nullptr && exit != nullptr);
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(exit(), 0);
    FreeLibrary(loaded);

    EXPECT_EQ(GetFileAttributesW(cutSettings.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW((folder + L"\\Varnook.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(cutSettings.c_str());
    DeleteFileW(module.c_str());
    for (auto it = created.rbegin(); it != created.rend(); ++it) RemoveDirectoryW(it->c_str());
}

}  // namespace
