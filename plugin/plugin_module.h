// plugin_module.h -- what the library entry records about the loaded module.
#pragma once

#include <windows.h>

// This module's instance handle; the settings dialog loads its template from it.
extern HINSTANCE PluginInstance;

// Display name and version, as the host's plug-in list and the dialog show them.
constexpr const char PLUGIN_NAME[] = "Becky! Varnook plug-in";
constexpr const char PLUGIN_VERSION[] = "1.1";
