// The stack protector as Varnook.dll carries it: the guard is seeded at load,
// and an overwritten frame ends the process at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "plugin/stack_guard.h"

extern "C" std::uintptr_t __stack_chk_guard;

namespace {

constexpr char kOverflowArgument[] = "--overflow-a-frame";

// The guard as the program started, before main seeded it as the library
// entry does (seeding under a protected frame would fail that frame's check).
std::uintptr_t guardBeforeSeeding = 0;

// Built with the stack protector, like the plug-in's code: copies more bytes
// than its buffer holds when told to.
__attribute__((noinline)) int CopyIntoSmallBuffer(const char* source, std::size_t size)
{
    char buffer[16];
    std::memcpy(buffer, source, size);
    asm volatile("" : : "r"(buffer) : "memory");
    return buffer[0];
}

TEST(StackGuard, SeedingGivesTheGuardANewValue)
{
    EXPECT_NE(__stack_chk_guard, guardBeforeSeeding);
    EXPECT_NE(__stack_chk_guard, 0u);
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
    guardBeforeSeeding = __stack_chk_guard;
    SeedStackGuard();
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
