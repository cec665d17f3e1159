// system_menu_probe.h -- reading a window's system menu and working it, or
// another modal loop of the system's, with keys as a user would.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

struct SystemMenuItem {
    UINT id;
    UINT type;   // MFT_ flags
    UINT state;  // MFS_ flags
    std::wstring text;
};

// The items of window's system menu, in order.
std::vector<SystemMenuItem> ReadSystemMenu(HWND window);

struct ModalLoopRun {
    int starts;     // how many times startMessage reached the window
    // The keys did not end the loop, or one a chosen item began: a backstop
    // did, after 5 s (EndMenu, or an Esc for a move).
    bool timedOut;
};

// Sends window a WM_SYSCOMMAND that runs a modal loop of the system's (a
// menu, a move) which begins by sending startMessage, and hands the loop keys
// (WM_KEYDOWN) once it has begun. Posted before, they would come ahead of the
// key Wine posts to open the system menu with. Then runs the queue.
ModalLoopRun RunModalSystemCommand(HWND window, WPARAM command, LPARAM data, UINT startMessage,
                                   std::initializer_list<WPARAM> keys);

// Opens window's system menu as Alt+Space does and works it with keys;
// true when the menu opened once and the keys closed it.
bool UseSystemMenu(HWND window, std::initializer_list<WPARAM> keys);
