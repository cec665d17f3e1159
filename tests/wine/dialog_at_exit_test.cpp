// The settings dialog of the real Varnook.dll when the client exits or frees the module with it open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hoststub/host_stub.h"
#include "settings/resource.h"

namespace {

constexpr char kSettings[] = "[main]\r\nnoheader=0\r\nn=2\r\n00=To\r\n01=Cc\r\n";

BOOL CALLBACK CollectDialog(HWND window, LPARAM data)
{
    char className[32] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

DWORD WINAPI FreeModuleOnThisThread(LPVOID module)
{
    return FreeLibrary(static_cast<HMODULE>(module)) ? 0 : 1;
}

class DialogAtExitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHostStub();
        owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 100, 80, 600, 500, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(plugin.Load(kSettings), 1);
        ASSERT_EQ(plugin.BKC_OnStart(), 0);
    }
    void TearDown() override
    {
        if (owner != nullptr) DestroyWindow(owner);
        PumpMessages();
        plugin.Remove();
        ResetHostStub();
    }

    std::vector<HWND> Dialogs()
    {
        std::vector<HWND> found;
        EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Opens the dialog and leaves unconfirmed edits in it: a name added, the
    // order changed, the flag set.
    HWND OpenEditedDialog()
    {
        EXPECT_EQ(plugin.BKC_OnPlugInSetup(owner), 1);
        PumpMessages();
        const std::vector<HWND> dialogs = Dialogs();
        EXPECT_EQ(dialogs.size(), 1u);
        if (dialogs.size() != 1) return nullptr;
        HWND dialog = dialogs[0];
        SetDlgItemTextA(dialog, IDC_FIELD_COMBO, "Subject");
        PressDialogButton(dialog, IDC_ADD);
        SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_SETCURSEL, 0, 0);
        PressDialogButton(dialog, IDC_DOWN);
        PressDialogButton(dialog, IDC_SHOW_MISSING);
        PumpMessages(dialog);
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_GETCOUNT, 0, 0), 3);
        return dialog;
    }

    // What a client that still holds the dialog's handle may do with it after
    // the module is gone: run its queue and send it commands. With a dialog
    // procedure left pointing into the unmapped module, this crashes.
    void DriveTheDialogAfterUnload(HWND dialog)
    {
        PumpMessages(dialog);
        for (int id : {IDC_ADD, IDC_UP, IDC_DELETE, IDOK, IDCANCEL})
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        PumpMessages(dialog);
    }

    HWND owner = nullptr;
    PrivatePlugin plugin{"dialog_at_exit"};
};

TEST_F(DialogAtExitTest, ExitClosesTheDialogAsItsCloseBoxWouldThenSaves)
{
    HWND dialog = OpenEditedDialog();
    ASSERT_NE(dialog, nullptr);
    DeleteFileA(plugin.settingsPath.c_str());

    EXPECT_EQ(plugin.BKC_OnExit(), 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(Dialogs().empty());
    // Saved as at every exit, with the selection as it was before the edits.
    EXPECT_EQ(plugin.IniFile(), kSettings);

    plugin.Unload();
    PumpMessages();
    EXPECT_EQ(plugin.IniFile(), kSettings);
}

// Switches turned on in the system menu go with the dialog at exit, as with
// its close box: the save at exit writes them as loaded (here: not at all).
TEST_F(DialogAtExitTest, ExitDropsTheSwitchesChosenInTheSystemMenu)
{
    // The display switches' items end the dialog's system menu.
    constexpr int kSwitchItems = 6;
    HWND dialog = OpenEditedDialog();
    ASSERT_NE(dialog, nullptr);
    HMENU menu = GetSystemMenu(dialog, FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GT(count, kSwitchItems);
    for (int i = count - kSwitchItems; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // Below the system's own commands, so the command starts no move or close.
        ASSERT_LT(id, 0xF000u) << i;
        SendMessageA(dialog, WM_SYSCOMMAND, id, 0);
        ASSERT_NE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED, 0u) << i;
    }
    DeleteFileA(plugin.settingsPath.c_str());

    EXPECT_EQ(plugin.BKC_OnExit(), 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(plugin.IniFile(), kSettings);
}

TEST_F(DialogAtExitTest, FreeingTheModuleOnTheDialogsThreadDestroysTheDialog)
{
    HWND dialog = OpenEditedDialog();
    ASSERT_NE(dialog, nullptr);

    plugin.Unload();
    EXPECT_EQ(GetModuleHandleA(plugin.path.c_str()), nullptr) << "the module is unmapped";
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(Dialogs().empty());
    DriveTheDialogAfterUnload(dialog);
    // Unloading saves nothing: the client that skipped BKC_OnExit keeps the old file.
    EXPECT_EQ(plugin.IniFile(), kSettings);
}

TEST_F(DialogAtExitTest, FreeingTheModuleFromAnotherThreadLeavesADialogWithoutPluginCode)
{
    HWND dialog = OpenEditedDialog();
    ASSERT_NE(dialog, nullptr);

    HANDLE thread = CreateThread(nullptr, 0, FreeModuleOnThisThread, plugin.module, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the unload does not wait for this thread";
    DWORD freed = 1;
    GetExitCodeThread(thread, &freed);
    CloseHandle(thread);
    EXPECT_EQ(freed, 0u);
    static_cast<PluginCallbacks&>(plugin) = PluginCallbacks{};
    EXPECT_EQ(GetModuleHandleA(plugin.path.c_str()), nullptr) << "the module is unmapped";

    // The window could not be destroyed from the other thread; it is still
    // there, now inert, and its close box still closes it.
    EXPECT_TRUE(IsWindow(dialog));
    DriveTheDialogAfterUnload(dialog);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(plugin.IniFile(), kSettings);
}

}  // namespace
