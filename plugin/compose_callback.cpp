// compose_callback.cpp -- a composition window opened by the host.
#include <windows.h>

extern "C" int WINAPI BKC_OnOpenCompose(HWND, int) noexcept
{
    return 0;
}
