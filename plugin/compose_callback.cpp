// compose_callback.cpp -- a composition window opened by the host: drop the
// quoted copy of a shown block from its text and nudge the editor so that it
// redraws.
#include <windows.h>

#include "host/host_api.h"
#include "text/reply/compose_cleanup.h"
#include "text/reply/shown_blocks.h"

// Sends the host's editor an Up and a Down key-down; the host's editor shows
// a replaced text only once its caret moves. Always asks to go on, so every
// descendant of the composition window is visited.
static BOOL CALLBACK NudgeEditorProc(HWND window, LPARAM) noexcept
{
    if (GetDlgCtrlID(window) == EDITOR_CONTROL_ID) {
        SendMessageA(window, WM_KEYDOWN, VK_UP, 0);
        SendMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    }
    return TRUE;
}

extern "C" int WINAPI BKC_OnOpenCompose(HWND composition, int mode) noexcept
{
    if (CleanComposition(composition, mode, RememberedBlocks)) EnumChildWindows(composition, NudgeEditorProc, 0);
    return 0;
}
