// setup_callback.cpp -- the host asks for the plug-in's settings.
#include <windows.h>

extern "C" int WINAPI BKC_OnPlugInSetup(HWND) noexcept
{
    return 1;
}
