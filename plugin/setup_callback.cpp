// setup_callback.cpp -- the host asks for the plug-in's settings.
#include <windows.h>

#include "plugin/plugin_module.h"
#include "settings/settings_dialog.h"

// The dialog is modeless and owned by the host's window; the host's message
// loop drives it. The host expects 1 whether or not a dialog was opened.
extern "C" int WINAPI BKC_OnPlugInSetup(HWND owner) noexcept
{
    OpenSettingsDialog(PluginInstance, owner);
    return 1;
}
