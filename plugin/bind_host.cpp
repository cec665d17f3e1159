// bind_host.cpp -- binding the host's exported functions into HostApi.
#include "plugin/bind_host.h"

#include <windows.h>

#include <cstring>

#include "host/host_api.h"

namespace {

// Hosts from this version on export BKA_SetStatus; an older-looking host is
// accepted without it. The host compares versions as texts, not numbers.
constexpr const char kFirstVersionWithSetStatus[] = "2.00.06";
constexpr int kLongestOldVersionText = 7;

void StoreEntry(const HostBinding& binding, FARPROC address)
{
    std::memcpy(reinterpret_cast<char*>(&HostApi) + binding.offset, &address, sizeof address);
}

bool IsOlderThanSetStatus(const char* version)
{
    return version != nullptr && lstrlenA(version) <= kLongestOldVersionText &&
           lstrcmpA(version, kFirstVersionWithSetStatus) < 0;
}

int FailBinding()
{
    HostApi.boundModule = nullptr;
    return 0;
}

}  // namespace

int BindHostApi()
{
    if (HostApi.boundModule != nullptr) return 1;
    HMODULE host = GetModuleHandleA(nullptr);
    if (host == nullptr) return 0;
    HostApi.boundModule = host;

    for (const HostBinding& binding : kHostBindings) {
        FARPROC address = GetProcAddress(host, binding.name);
        StoreEntry(binding, address);
        if (address == nullptr && binding.required) return FailBinding();
    }
    if (IsOlderThanSetStatus(HostApi.BKA_GetVersion())) return 1;
    if (HostApi.BKA_SetStatus == nullptr) return FailBinding();
    return 1;
}
