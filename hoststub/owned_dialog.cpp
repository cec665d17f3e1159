// owned_dialog.cpp -- finds the dialog a window owns among this thread's windows.
#include <windows.h>

#include "hoststub/host_stub.h"

namespace {

// Carries the search through the enumeration: FindOwnedDialog passes its address as the LPARAM,
// and TakeOwnedDialog compares each window with owner and fills in found.
struct OwnedDialogSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK TakeOwnedDialog(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<OwnedDialogSearch*>(data);
    char className[32] = "";
    GetClassNameA(window, className, sizeof className);
    if (GetWindow(window, GW_OWNER) != search->owner || lstrcmpA(className, "#32770") != 0) return TRUE;
    search->found = window;
    // FALSE ends the enumeration, so found keeps the first match.
    return FALSE;
}

}  // namespace

HWND FindOwnedDialog(HWND owner)
{
    OwnedDialogSearch search{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), TakeOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
