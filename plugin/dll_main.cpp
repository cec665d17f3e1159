// dll_main.cpp -- the library entry: bind to the host on load, release on unload.
//
// Runs under the loader lock: it loads no library, touches no profile file
// and no window; settings are read later, in BKC_OnStart.
#include <windows.h>

#include "plugin/bind_host.h"
#include "plugin/plugin_module.h"
#include "plugin/settings_path.h"
#include "plugin/stack_guard.h"
#include "settings/header_selection.h"

HINSTANCE PluginInstance = nullptr;

// Not protected itself: the guard it checks would change under its own frame.
extern "C" __attribute__((no_stack_protector)) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                                    LPVOID) noexcept
{
    PluginInstance = instance;
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        SeedStackGuard();
        // A host without the functions this plug-in relies on gets no plug-in.
        if (!BindHostApi()) return FALSE;
        ComputeSettingsFilePath(instance);
        return TRUE;
    case DLL_PROCESS_DETACH:
        ReleaseHeaderNames();
        return TRUE;
    default:
        return TRUE;
    }
}
