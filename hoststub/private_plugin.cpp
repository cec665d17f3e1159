// private_plugin.cpp -- a private copy of Varnook.dll, loaded with a settings file of the caller's.
#include "hoststub/file_io.h"
#include "hoststub/host_stub.h"

// Runs one plug-in copy against its own settings file; the first load makes the copy and derives
// the settings path, and later loads reuse both until Remove clears them.
int PrivatePlugin::Load(const std::string& ini)
{
    if (path.empty()) {
        path = MakePrivatePluginCopy(tag_);
        if (path.empty()) return 0;
        settingsPath = PrivateSettingsPath(path);
    }
    // Empty text keeps the file's current contents.
    if (!ini.empty() && !WriteWholeFile(settingsPath, ini)) return 0;
    return LoadPlugin(path.c_str(), *this);
}

void PrivatePlugin::Unload()
{
    UnloadPlugin(*this);
}

std::string PrivatePlugin::IniValue(const char* section, const char* key) const
{
    return ReadIniValue(settingsPath, section, key);
}

std::string PrivatePlugin::IniFile() const
{
    std::string contents;
    return ReadWholeFile(settingsPath, contents) ? contents : "<absent>";
}

void PrivatePlugin::Remove()
{
    // Windows will not delete a DLL while it is loaded.
    Unload();
    if (!path.empty()) RemovePrivatePluginCopy(path);
    path.clear();
    settingsPath.clear();
}
