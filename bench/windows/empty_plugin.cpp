// empty_plugin.cpp -- VarnookEmpty.dll: Varnook.dll's exports, none doing anything.
//
// The reference for the load cost: what any plug-in of this shape costs the
// client to load, start and unload, with nothing of Varnook's own work.
#include <windows.h>

#define EMPTY_CALLBACK extern "C" int WINAPI

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) noexcept
{
    return TRUE;
}

EMPTY_CALLBACK BKC_OnStart() noexcept { return 0; }
EMPTY_CALLBACK BKC_OnExit() noexcept { return 0; }
EMPTY_CALLBACK BKC_OnMenuInit(UINT_PTR, UINT_PTR, UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnOpenFolder(UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnOpenMail(UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnEveryMinute() noexcept { return 0; }
EMPTY_CALLBACK BKC_OnOpenCompose(UINT_PTR, UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnOutgoing(UINT_PTR, UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnKeyDispatch(UINT_PTR, UINT_PTR, UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnRetrieve(UINT_PTR, UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnSend(UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnFinishRetrieve(UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnPlugInSetup(UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnPlugInInfo(UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnDragDrop(UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR) noexcept { return 0; }
EMPTY_CALLBACK BKC_OnBeforeFilter2(UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR) noexcept { return 0; }
