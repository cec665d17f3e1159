// message_box_watch.cpp -- answering the message boxes a test's thread opens.
#include "tests/wine/message_box_watch.h"

namespace {

// Written by the hook on the thread that started it; a new start clears it, while stopping leaves
// it readable.
MessageBoxSeen seen;
HWND exceptWindow = nullptr;
HHOOK cbtHook = nullptr;

LRESULT CALLBACK AnswerMessageBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[32] = "";
        GetClassNameA(window, className, sizeof className);
        // Every standard dialog has this class, so a test's own dialog must be passed as except or
        // it is answered too.
        if (window != exceptWindow && lstrcmpA(className, "#32770") == 0) {
            char text[256] = "";
            ++seen.count;
            seen.owner = GetWindow(window, GW_OWNER);
            GetWindowTextA(window, text, sizeof text);
            seen.caption = text;
            // 0xFFFF is the control ID of a message box's text.
            GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
            seen.text = text;
            // Posted, so that it waits in the queue until the box's modal loop runs.
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

}  // namespace

bool StartAnsweringMessageBoxes(HWND except)
{
    // Otherwise a second start would overwrite the first hook's handle and leave that hook set.
    StopAnsweringMessageBoxes();
    seen = MessageBoxSeen{};
    exceptWindow = except;
    cbtHook = SetWindowsHookExA(WH_CBT, AnswerMessageBoxes, nullptr, GetCurrentThreadId());
    return cbtHook != nullptr;
}

void StopAnsweringMessageBoxes()
{
    if (cbtHook != nullptr) UnhookWindowsHookEx(cbtHook);
    cbtHook = nullptr;
}

const MessageBoxSeen& AnsweredMessageBoxes()
{
    return seen;
}
