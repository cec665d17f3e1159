// dll_main.cpp -- the library entry: bind to the host on load, release on unload.
//
// Runs under the loader lock: it loads no library and touches no profile
// file; settings are read later, in BKC_OnStart. The only window it touches is
// a settings dialog still open when the host frees the library.
#include <windows.h>

#include "plugin/bind_host.h"
#include "plugin/plugin_module.h"
#include "plugin/settings_path.h"
#include "plugin/stack_guard.h"
#include "settings/header_selection.h"
#include "settings/settings_dialog.h"
#include "text/reply/shown_blocks.h"

HINSTANCE PluginInstance = nullptr;

// Not protected itself: the guard it checks would change under its own frame.
extern "C" __attribute__((no_stack_protector)) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                                    LPVOID reserved) noexcept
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
        // reserved is null when the host frees the library. At process exit
        // the other threads are gone and the windows go with the process, so
        // none is touched then.
        if (reserved == nullptr) DetachSettingsDialog();
        ReleaseHeaderNames();
        ReleaseShownBlocks(RememberedBlocks);
        return TRUE;
    default:
        return TRUE;
    }
}
