// Whether the real Varnook.dll binds to a client: built once per export list
// of the stand-in (VARNOOK_HOST_VARIANT), each program checking its own rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
