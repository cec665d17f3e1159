// plugin_module.h -- what the library entry records about the loaded module.
#pragma once

#include <windows.h>

// This module's instance handle; the settings dialog loads its template from it.
extern HINSTANCE PluginInstance;
