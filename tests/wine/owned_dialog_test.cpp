// The host stand-in's search for the dialog a window owns, among dialogs of
// other owners on the same thread.
#include <windows.h>

#include <gtest/gtest.h>

#include "hoststub/host_stub.h"

namespace {

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// An empty, hidden dialog: no menu, the dialog class, no title, no controls.
struct EmptyDialog {
    DLGTEMPLATE dialog;
    WORD menu, windowClass, title;
};
alignas(4) const EmptyDialog kEmptyDialog{{WS_POPUP, 0, 0, 0, 0, 100, 50}, 0, 0, 0};

HWND CreateOwner()
{
    return CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

HWND CreateOwnedDialog(HWND owner)
{
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &kEmptyDialog.dialog, owner, QuietDialog, 0);
}

TEST(FindOwnedDialog, TakesTheDialogOfItsOwnerAmongOthersOnTheThread)
{
    const HWND first = CreateOwner();
    const HWND second = CreateOwner();
    const HWND withoutDialog = CreateOwner();
    ASSERT_TRUE(first != nullptr && second != nullptr && withoutDialog != nullptr);
    const HWND firstDialog = CreateOwnedDialog(first);
    const HWND secondDialog = CreateOwnedDialog(second);
    ASSERT_TRUE(firstDialog != nullptr && secondDialog != nullptr);
    // A window the owner owns that is no dialog.
    const HWND ownedWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, withoutDialog, nullptr,
                                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(ownedWindow, nullptr);
    struct Case {
        const char* what;
        HWND owner;
        HWND dialog;
    };
    const Case cases[] = {
        {"the first owner's", first, firstDialog},
        {"the second owner's", second, secondDialog},
        {"an owner of no dialog", withoutDialog, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(FindOwnedDialog(c.owner), c.dialog) << c.what;
    for (HWND window : {ownedWindow, secondDialog, firstDialog, withoutDialog, second, first}) DestroyWindow(window);
}

}  // namespace
