// Whether the real Varnook.dll binds to a client: built once per export list
// of the stand-in (VARNOOK_HOST_VARIANT), each program checking its own rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hoststub/client_facts.h"
#include "hoststub/host_stub.h"

namespace {

const std::string kVariant = VARNOOK_HOST_VARIANT;

std::string PluginPath()
{
    return HostFolder() + "Varnook.dll";
}

bool Exported(const char* name)
{
    return GetProcAddress(GetModuleHandleA(nullptr), name) != nullptr;
}

// A client function in the program's own export table, where the plug-in
// looks it up: its name and the slot that holds its address.
struct ClientExport {
    const char* name;
    DWORD* address;
};

std::vector<ClientExport> ClientExports()
{
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<ClientExport> found;
    if (directory.Size == 0) return found;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    auto* addresses = reinterpret_cast<DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* name = reinterpret_cast<const char*>(base + names[i]);
        if (std::strncmp(name, "BKA_", 4) == 0) found.push_back({name, &addresses[ordinals[i]]});
    }
    return found;
}

// Writes an export's address slot, which lies in read-only pages. An address
// of 0 hides the export: GetProcAddress then answers null, as for a name the
// program lacks (checked where it is used).
bool SetExportAddress(DWORD* slot, DWORD address)
{
    DWORD protection;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return false;
    *slot = address;
    DWORD unused;
    return VirtualProtect(slot, sizeof *slot, protection, &unused) != 0;
}

bool IsOptionalForTheClient(const char* name)
{
    for (const char* optional : kClientOptionalFunctions)
        if (std::strcmp(optional, name) == 0) return true;
    return false;
}

// Without this the rows below would test the wrong client.
TEST(PluginBindingTest, TheProgramExportsItsVariant)
{
    struct Case {
        const char* variant;
        bool setStatus;
        bool getSize;
        bool connect;
    };
    const Case cases[] = {
        {"full", true, true, true},
        {"no_set_status", false, true, true},
        {"no_optional", false, false, true},
        {"set_status_only", true, false, true},
        {"missing_required", true, true, false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        if (kVariant != c.variant) continue;
        ++checked;
        EXPECT_EQ(Exported("BKA_SetStatus"), c.setStatus);
        EXPECT_EQ(Exported("BKA_GetSize"), c.getSize);
        EXPECT_EQ(Exported("BKA_Connect"), c.connect);
        EXPECT_TRUE(Exported("BKA_GetVersion"));
        EXPECT_TRUE(Exported("BKA_SerializeRcpts"));
    }
    EXPECT_EQ(checked, 1) << "no row for variant " << kVariant;
}

TEST(PluginBindingTest, LoadsOnlyWhenTheClientPassesTheBindingRule)
{
    struct Case {
        const char* variant;
        const char* version;  // null: BKA_GetVersion answers null
        bool binds;
    };
    const Case cases[] = {
        // A client with BKA_SetStatus binds whatever its version says.
        {"full", nullptr, true},
        {"full", "2.00.05", true},
        {"full", "2.00.06", true},
        {"full", "2.75.03", true},
        {"full", "2.00.05a", true},
        {"full", "", true},
        // Without it, only a version text of at most 7 characters that orders
        // below "2.00.06", character by character.
        {"no_set_status", "2.00.05", true},
        {"no_set_status", "1.26.04", true},
        {"no_set_status", "10.0", true},
        {"no_set_status", "2", true},
        {"no_set_status", "2.00.06", false},
        {"no_set_status", "2.00.07", false},
        {"no_set_status", "2.10", false},
        {"no_set_status", "2.00.05a", false},
        {"no_set_status", "2.00.059", false},
        // No version text says nothing about its age.
        {"no_set_status", nullptr, false},
        // The three other optional functions are never needed.
        {"no_optional", "2.00.05", true},
        {"no_optional", "2.75.03", false},
        {"set_status_only", "2.75.03", true},
        {"set_status_only", "2.00.05", true},
        // A missing required function refuses the load, whatever the version.
        {"missing_required", "2.00.05", false},
        {"missing_required", "2.75.03", false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        if (kVariant != c.variant) continue;
        ++checked;
        ResetHostStub();
        HostStub.versionIsNull = c.version == nullptr;
        HostStub.version = c.version != nullptr ? c.version : "";
        const std::string shown = c.version != nullptr ? "version \"" + HostStub.version + "\"" : "null version";
        PluginCallbacks plugin;
        const int loaded = LoadPlugin(PluginPath().c_str(), plugin);
        EXPECT_EQ(loaded == 1, c.binds) << shown;
        if (loaded) {
            EXPECT_EQ(CountPluginCallbacks(plugin), 16) << shown;
        } else {
            // A refused module is not left behind in the process.
            EXPECT_EQ(GetModuleHandleA(PluginPath().c_str()), nullptr) << shown;
        }
        UnloadPlugin(plugin);
    }
    EXPECT_GT(checked, 0) << "no row for variant " << kVariant;
}

// Each client function the program exports, hidden in turn, with an old
// version that needs no BKA_SetStatus: without a function every client has
// (BKA_CompSetText, which only a reply calls, as much as any other) the load
// is refused; without one that only newer clients have it is not. Which
// functions those are is the stand-in's own knowledge, not the plug-in's list.
TEST(PluginBindingTest, AHostWithoutAnyFunctionEveryClientHasIsRefused)
{
    struct Case {
        const char* variant;
        int leftOut;      // client functions the program does not export
        bool bindsWhole;  // with nothing hidden, an old version binds
    };
    const Case cases[] = {
        {"full", 0, true},
        {"no_set_status", 1, true},
        {"no_optional", 4, true},
        {"set_status_only", 3, true},
        {"missing_required", 1, false},
    };
    const Case* row = nullptr;
    for (const Case& c : cases)
        if (kVariant == c.variant) row = &c;
    ASSERT_NE(row, nullptr) << "no row for variant " << kVariant;

    const std::vector<ClientExport> exports = ClientExports();
    EXPECT_EQ(static_cast<int>(exports.size()) + row->leftOut, kClientFunctionCount);
    for (const ClientExport& hidden : exports) {
        SCOPED_TRACE(hidden.name);
        ResetHostStub();
        HostStub.version = "2.00.05";
        const DWORD address = *hidden.address;
        ASSERT_TRUE(SetExportAddress(hidden.address, 0));
        const bool hiddenFromLookUp = !Exported(hidden.name);
        PluginCallbacks plugin;
        const int loaded = LoadPlugin(PluginPath().c_str(), plugin);
        ASSERT_TRUE(SetExportAddress(hidden.address, address));
        ASSERT_TRUE(hiddenFromLookUp) << "a zero address does not hide an export here";
        ASSERT_TRUE(Exported(hidden.name));
        const bool mayLoad = row->bindsWhole && IsOptionalForTheClient(hidden.name);
        EXPECT_EQ(loaded == 1, mayLoad) << (mayLoad ? "refused" : "loaded") << " without it";
        if (!loaded) {
            EXPECT_EQ(GetModuleHandleA(PluginPath().c_str()), nullptr);
        }
        UnloadPlugin(plugin);
    }
}

}  // namespace
