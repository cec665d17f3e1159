// The stack protector as Varnook.dll carries it: the loaded module's guard is
// seeded at load, and an overwritten frame ends the process at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "hoststub/host_stub.h"
#include "plugin/stack_guard.h"
#include "tests/wine/child_run.h"

namespace {

constexpr char kOverflowArgument[] = "--overflow-a-frame";
constexpr char kPrintGuardArgument[] = "--print-plugin-guard";

// Built with the stack protector, like the plug-in's code: copies more bytes
// than its buffer holds when told to.
__attribute__((noinline)) int CopyIntoSmallBuffer(const char* source, std::size_t size)
{
    char buffer[16];
    std::memcpy(buffer, source, size);
    asm volatile("" : : "r"(buffer) : "memory");
    return buffer[0];
}

// Where the guard lies in Varnook.dll, from the link map written beside it
// (the shipped DLL has no symbol table): its offset from the module's base,
// or 0 when the map does not say.
std::uintptr_t GuardOffsetInPlugin()
{
    std::string map;
    if (!ReadWholeFile(HostFolder() + "Varnook.map", map)) return 0;
    std::istringstream lines(map);
    std::string line;
    unsigned long long imageBase = 0;
    unsigned long long guard = 0;
    bool inGuardSection = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, second, third;
        words >> first >> second >> third;
        if (second == "__image_base__" && third == "=") imageBase = std::strtoull(first.c_str(), nullptr, 16);
        // The definition's own line, in the section the compiler gave it.
        if (first.rfind(".data$", 0) == 0) inGuardSection = first.find("__stack_chk_guard") != std::string::npos;
        if (inGuardSection && (second == "__stack_chk_guard" || second == "___stack_chk_guard"))
            guard = std::strtoull(first.c_str(), nullptr, 16);
    }
    if (imageBase == 0 || guard <= imageBase) return 0;
    return static_cast<std::uintptr_t>(guard - imageBase);
}

std::uintptr_t GuardOf(HMODULE module, std::uintptr_t offset)
{
    std::uintptr_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(module) + offset, sizeof value);
    return value;
}

// Loads a private copy of Varnook.dll as the client does and prints its guard.
int PrintPluginGuard()
{
    const std::uintptr_t offset = GuardOffsetInPlugin();
    PrivatePlugin plugin("guard_child");
    if (offset == 0 || !plugin.Load()) return 1;
    std::printf("%lx\n", static_cast<unsigned long>(GuardOf(plugin.module, offset)));
    return 0;
}

// The guard of the module the client loads, not a copy of its source: its
// value as stored in the file (the image mapped without running its entry),
// and its values after two loads in two processes, which must each differ
// from the stored one and from each other.
TEST(StackGuard, TheLoadedPluginSeedsItsGuardInEachProcess)
{
    const std::uintptr_t offset = GuardOffsetInPlugin();
    ASSERT_NE(offset, 0u) << "no __stack_chk_guard in " << HostFolder() << "Varnook.map";

    PrivatePlugin stored("guard_stored");
    ASSERT_EQ(stored.Load(), 1);
    stored.Unload();
    HMODULE image = LoadLibraryExA(stored.path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(image, nullptr);
    const std::uintptr_t unseeded = GuardOf(image, offset);
    FreeLibrary(image);

    ResetHostStub();
    PrivatePlugin plugin("guard");
    ASSERT_EQ(plugin.Load(), 1);
    const std::uintptr_t here = GuardOf(plugin.module, offset);
    const std::string childOutput = RunThisProgram(kPrintGuardArgument, false).output;
    ASSERT_FALSE(childOutput.empty());
    const std::uintptr_t inChild = static_cast<std::uintptr_t>(std::strtoul(childOutput.c_str(), nullptr, 16));

    EXPECT_NE(here, unseeded);
    EXPECT_NE(inChild, unseeded);
    EXPECT_NE(here, inChild);
    EXPECT_NE(here, 0u);
    EXPECT_NE(inChild, 0u);
}

TEST(StackGuard, AnOverwrittenFrameEndsTheProcess)
{
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string command = std::string("\"") + program + "\" " + kOverflowArgument;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &child));
    ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(exitCode, static_cast<DWORD>(STATUS_STACK_BUFFER_OVERRUN));
}

}  // namespace

__attribute__((no_stack_protector)) int main(int argc, char** argv)
{
    // Seeded as the library entry seeds it, before any protected frame.
    SeedStackGuard();
    if (argc == 2 && std::strcmp(argv[1], kPrintGuardArgument) == 0) return PrintPluginGuard();
    if (argc == 2 && std::strcmp(argv[1], kOverflowArgument) == 0) {
        char source[64];
        std::memset(source, 'x', sizeof source);
        volatile std::size_t size = sizeof source;
        CopyIntoSmallBuffer(source, size);
        return 0;  // reached only when the overflow went unnoticed
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
