// dialog_picture.cpp -- dialog-picture.exe: opens the settings dialog on a sample mail and saves it as a BMP.
//
// Usage: dialog-picture.exe OUTPUT.bmp [--menu]
// With --menu the picture shows the dialog with its system menu open, as
// Alt+Space opens it, two of the display switches on and the first of them
// picked. Needs a display that draws (Wine's X11 driver on a virtual screen);
// run by scripts/dialog-picture.sh. Exit status: 0 saved, 1 usage, 2 the
// plug-in did not load, 3 no dialog, 4 the picture could not be taken or
// written, 5 no open menu to take.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hoststub/host_stub.h"
#include "settings/resource.h"
#include "varnook_version.h"

namespace {

constexpr char kSampleHeader[] =
    "Return-Path: <alice@example.jp>\r\n"
    "Received: from mx.example.jp by mail.example.jp; Tue, 1 Dec 2026 10:20:30 +0900\r\n"
    "Received: from pc.example.jp by mx.example.jp; Tue, 1 Dec 2026 10:20:29 +0900\r\n"
    "From: Alice <alice@example.jp>\r\n"
    "To: Bob <bob@example.jp>\r\n"
    "Subject: Lunch\r\n"
    "Date: Tue, 1 Dec 2026 10:20:28 +0900\r\n"
    "Message-ID: <1@example.jp>\r\n"
    "X-Mailer: Becky! Ver. 2.75.03\r\n";

constexpr char kSampleSettings[] = "[main]\r\nnoheader=1\r\nn=3\r\n00=Subject\r\n01=From\r\n02=Date\r\n";
constexpr char kSampleSwitches[] = "[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=0\r\n";

// Lets the display map and paint the windows; it answers asynchronously.
void LetTheDisplayCatchUp(HWND dialog)
{
    for (int i = 0; i < 20; ++i) {
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages(dialog);
        Sleep(50);
    }
}

// The rectangle frame of the screen, as the screen shows it, saved as a
// 24-bit bottom-up BMP.
bool SaveScreenPicture(const RECT& frame, const char* path)
{
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0) return false;

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.biSizeImage = stride * static_cast<DWORD>(height);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(memory, old);
    }
    if (ok) {
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;  // "BM"
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + info.biSizeImage;
        std::string contents(file.bfSize, '\0');
        std::memcpy(&contents[0], &file, sizeof file);
        std::memcpy(&contents[sizeof file], &info, sizeof info);
        std::memcpy(&contents[file.bfOffBits], bits, info.biSizeImage);
        ok = WriteWholeFile(path, contents);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

// The dialog's whole window, frame included.
bool SaveWindowPicture(HWND window, const char* path)
{
    RECT frame;
    GetWindowRect(window, &frame);
    return SaveScreenPicture(frame, path);
}

// The menu picture is taken from inside the system's menu loop, which runs
// for as long as the menu is open: by a timer, once the menu has been drawn.
struct MenuPicture {
    HWND dialog;
    const char* path;
    int status;
};
MenuPicture menuPicture{nullptr, nullptr, 5};

BOOL CALLBACK FindOpenMenu(HWND window, LPARAM found)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32768") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// How many items follow the system menu's last separator: the switches.
int CountSwitchItems(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    int last = count - 1;
    while (last >= 0 && (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR) == 0) --last;
    return last < 0 ? 0 : count - 1 - last;
}

// Picks the first switch item once the menu is open on the system's first
// item: Up goes round to the last switch, and on up to the first.
LRESULT CALLBACK PickTheFirstSwitch(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_INITMENUPOPUP && HIWORD(sent->lParam) != 0) {
        const int switches = CountSwitchItems(reinterpret_cast<HMENU>(sent->wParam));
        for (int i = 0; i < switches; ++i) PostMessageA(sent->hwnd, WM_KEYDOWN, VK_UP, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The dialog and the open menu together, then the menu closed.
void CALLBACK TakeMenuPicture(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOpenMenu, reinterpret_cast<LPARAM>(&menu));
    if (menu != nullptr) {
        RECT dialogFrame;
        RECT menuFrame;
        RECT both;
        GetWindowRect(menuPicture.dialog, &dialogFrame);
        GetWindowRect(menu, &menuFrame);
        UnionRect(&both, &dialogFrame, &menuFrame);
        menuPicture.status = SaveScreenPicture(both, menuPicture.path) ? 0 : 4;
    }
    EndMenu();
}

int SaveMenuPicture(HWND dialog, const char* path)
{
    menuPicture = MenuPicture{dialog, path, 5};
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, PickTheFirstSwitch, nullptr, GetCurrentThreadId());
    SetTimer(nullptr, 0, 1500, TakeMenuPicture);
    SendMessageA(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    PumpMessages(dialog);
    return menuPicture.status;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool withMenu = argc == 3 && std::strcmp(argv[2], "--menu") == 0;
    if (argc != 2 && !withMenu) {
        std::fprintf(stderr, "usage: dialog-picture.exe OUTPUT.bmp [--menu]\n");
        return 1;
    }
    ResetHostStub();
    HostStub.currentMail = "1";
    HostStub.header = kSampleHeader;

    PrivatePlugin plugin("dialog_picture");
    if (!plugin.Load(std::string(kSampleSettings) + (withMenu ? kSampleSwitches : ""))) return 2;
    plugin.BKC_OnStart();

    // The client's main window, which owns the dialog; the dialog opens at its
    // client area's top-left corner.
    HWND owner = CreateWindowExA(0, "STATIC", "Becky!", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 520, 480,
                                 nullptr, nullptr, nullptr, nullptr);
    plugin.BKC_OnPlugInSetup(owner);
    HWND dialog = FindWindowA("#32770", VARNOOK_DISPLAY_NAME " " VARNOOK_VERSION_TEXT);
    int status = 0;
    if (dialog == nullptr) {
        status = 3;
    } else {
        // Show an item picked for moving, as the user would.
        SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_SETCURSEL, 1, 0);
        SetForegroundWindow(dialog);
        LetTheDisplayCatchUp(dialog);
        if (withMenu)
            status = SaveMenuPicture(dialog, argv[1]);
        else if (!SaveWindowPicture(dialog, argv[1]))
            status = 4;
    }
    DestroyWindow(owner);
    PumpMessages();
    plugin.Remove();
    return status;
}
