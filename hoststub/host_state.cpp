// host_state.cpp -- the stand-in's state, its reset, and the files of private plug-in copies.
#include <windows.h>

#include <cstdio>

#include "hoststub/host_memory.h"
#include "hoststub/host_stub.h"

HostStubState HostStub;

void ResetHostStub()
{
    for (auto& entry : HostStub.compositions) DestroyWindow(entry.first);
    for (auto& block : HostStub.liveBlocks) GiveBackBlockMemory(block.first);
    // The maps say what to release, so they are emptied only after both loops.
    HostStub = HostStubState{};
}

bool IsHostBlock(const void* text)
{
    return HostStub.liveBlocks.count(const_cast<void*>(text)) != 0;
}

std::string HostFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result equal to the buffer size means the path was cut off.
    if (length == 0 || length >= sizeof path) return "";
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string MakePrivatePluginCopy(const char* tag, const char* fileName)
{
    char temp[MAX_PATH];
    if (GetTempPathA(sizeof temp, temp) == 0) return "";
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%svarnook-%s-%lu", temp, tag, GetCurrentProcessId());
    // An existing folder is reused; one that could not be made shows as a failed copy below.
    CreateDirectoryA(folder, nullptr);
    const std::string copy = std::string(folder) + "\\" + fileName;
    const std::string original = HostFolder() + "Varnook.dll";
    if (!CopyFileA(original.c_str(), copy.c_str(), FALSE)) return "";
    return copy;
}

void RemovePrivatePluginCopy(const std::string& pluginPath)
{
    const std::string folder = pluginPath.substr(0, pluginPath.find_last_of('\\'));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((folder + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        // An open search handle would keep the folder from being removed.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string PrivateSettingsPath(const std::string& pluginPath)
{
    return pluginPath.substr(0, pluginPath.rfind('.')) + ".ini";
}
