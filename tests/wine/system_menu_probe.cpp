// system_menu_probe.cpp -- reading a window's system menu and working it with keys.
#include "tests/wine/system_menu_probe.h"

#include "hoststub/host_stub.h"

namespace {

UINT startMessage = 0;
std::vector<WPARAM> pendingKeys;
ModalLoopRun run{};

LRESULT CALLBACK PostKeysAsTheLoopBegins(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == startMessage) {
        ++run.starts;
        for (WPARAM key : pendingKeys) PostMessageA(sent->hwnd, WM_KEYDOWN, key, 0);
        pendingKeys.clear();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The backstop: ends a menu, and a move or size loop by an Esc of its own.
void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR, DWORD)
{
    run.timedOut = true;
    EndMenu();
    PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace

std::vector<SystemMenuItem> ReadSystemMenu(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    std::vector<SystemMenuItem> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, info.fType, info.fState, text});
    }
    return items;
}

ModalLoopRun RunModalSystemCommand(HWND window, WPARAM command, LPARAM data, UINT loopStart,
                                   std::initializer_list<WPARAM> keys)
{
    startMessage = loopStart;
    pendingKeys.assign(keys.begin(), keys.end());
    run = ModalLoopRun{};
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, PostKeysAsTheLoopBegins, nullptr, GetCurrentThreadId());
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, EndTheLoop);
    SendMessageA(window, WM_SYSCOMMAND, command, data);
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    pendingKeys.clear();
    // A command the menu posts runs here, still under the backstop: a wrong
    // item could start a move.
    PumpMessages(window);
    KillTimer(nullptr, timer);
    return run;
}

bool UseSystemMenu(HWND window, std::initializer_list<WPARAM> keys)
{
    const ModalLoopRun menu = RunModalSystemCommand(window, SC_KEYMENU, ' ', WM_INITMENUPOPUP, keys);
    return menu.starts == 1 && !menu.timedOut;
}
