// plugin_info.h -- the plug-in's description record for the host.
#pragma once

// Writes the name, vendor, version and description texts into the host's
// record at byte offsets 0, 80, 160 and 240; nothing else of it is touched.
// The description is Japanese or English as ChooseTextLanguage decides.
void FillPluginInfo(char* record);
