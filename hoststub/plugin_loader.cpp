// plugin_loader.cpp -- loading a plug-in the way the client does, and running its messages.
#include <windows.h>

#include <cstddef>
#include <cstring>

#include "hoststub/host_stub.h"

namespace {

// Loads a plug-in and fills its callback table from one list of names and member offsets, which
// loading and counting both walk, so a callback added to PluginCallbacks also needs an entry
// there. Unloading clears the table, since its pointers lead into the module. PumpMessages is
// separate and runs the thread's queued messages.
struct CallbackName {
    const char* name;
    std::size_t offset;
};

// One token gives both the export name and the member, so the two cannot differ.
#define CALLBACK_NAME(name) {#name, offsetof(PluginCallbacks, name)}

constexpr CallbackName kCallbacks[] = {
    CALLBACK_NAME(BKC_OnStart),        CALLBACK_NAME(BKC_OnExit),          CALLBACK_NAME(BKC_OnMenuInit),
    CALLBACK_NAME(BKC_OnOpenFolder),   CALLBACK_NAME(BKC_OnOpenMail),      CALLBACK_NAME(BKC_OnEveryMinute),
    CALLBACK_NAME(BKC_OnOpenCompose),  CALLBACK_NAME(BKC_OnOutgoing),      CALLBACK_NAME(BKC_OnKeyDispatch),
    CALLBACK_NAME(BKC_OnRetrieve),     CALLBACK_NAME(BKC_OnSend),          CALLBACK_NAME(BKC_OnFinishRetrieve),
    CALLBACK_NAME(BKC_OnPlugInSetup),  CALLBACK_NAME(BKC_OnPlugInInfo),    CALLBACK_NAME(BKC_OnDragDrop),
    CALLBACK_NAME(BKC_OnBeforeFilter2),
};

#undef CALLBACK_NAME

FARPROC CallbackAt(const PluginCallbacks& plugin, const CallbackName& callback)
{
    FARPROC address;
    std::memcpy(&address, reinterpret_cast<const char*>(&plugin) + callback.offset, sizeof address);
    return address;
}

}  // namespace

int LoadPlugin(const char* path, PluginCallbacks& plugin)
{
    // Cleared first, so a failed load leaves no pointers from an earlier module.
    plugin = PluginCallbacks{};
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) return 0;
    plugin.module = module;
    for (const CallbackName& callback : kCallbacks) {
        FARPROC address = GetProcAddress(module, callback.name);
        // The members differ in function type, so the address is copied as bytes; a missing export
        // stores null.
        std::memcpy(reinterpret_cast<char*>(&plugin) + callback.offset, &address, sizeof address);
    }
    return 1;
}

int CountPluginCallbacks(const PluginCallbacks& plugin)
{
    int found = 0;
    for (const CallbackName& callback : kCallbacks) found += CallbackAt(plugin, callback) != nullptr;
    return found;
}

void UnloadPlugin(PluginCallbacks& plugin)
{
    if (plugin.module != nullptr) FreeLibrary(plugin.module);
    plugin = PluginCallbacks{};
}

void PumpMessages(HWND dialog)
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessageA has already dispatched a message it accepts, so dispatching it again
        // would deliver it twice.
        if (dialog != nullptr && IsDialogMessageA(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
