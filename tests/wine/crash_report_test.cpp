// A crash in a stand-in program ends it at once with exit code 4 and its report, so CTest can never count it passed.
//
// Every Wine test program relies on this: a fault in the plug-in (a write to
// a host block BKA_ReAlloc moved, say) must fail the test that met it, not
// leave it waiting or, worse, end it with 0. The children below fault on
// purpose; a child that does not fault says so and exits 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hoststub/host_stub.h"
#include "tests/wine/child_run.h"

extern "C" __stdcall void* BKA_Alloc(int size) noexcept;
extern "C" __stdcall void* BKA_ReAlloc(void* block, int size) noexcept;
extern "C" __stdcall void BKA_Free(void* block) noexcept;

namespace {

constexpr char kWriteMovedBlock[] = "--write-a-moved-host-block";
constexpr char kReadFreedBlock[] = "--read-a-freed-host-block";
constexpr char kOverflowTheStack[] = "--overflow-the-stack";
constexpr char kNoFault[] = "the child did not fault";

void WriteToMovedBlock()
{
    char* block = static_cast<char*>(BKA_Alloc(16));
    if (block == nullptr || BKA_ReAlloc(block, 64) == nullptr) return;
    volatile char* stale = block;
    stale[0] = 'x';
}

void ReadFreedBlock()
{
    char* block = static_cast<char*>(BKA_Alloc(16));
    if (block == nullptr) return;
    BKA_Free(block);
    volatile char* stale = block;
    if (stale[0] == 'x') std::fputs("x\n", stdout);
}

// Never reached; the compiler cannot tell, so the recursion below is not
// infinite to it.
volatile int deepest = 1 << 30;

// Each frame keeps a buffer the compiler cannot drop, so the recursion
// reaches the end of the stack instead of being turned into a loop.
__attribute__((noinline)) int Recurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == deepest) return 0;
    return Recurse(depth + 1) + frame[0];
}

int RunChild(const char* argument)
{
    if (std::strcmp(argument, kWriteMovedBlock) == 0) WriteToMovedBlock();
    if (std::strcmp(argument, kReadFreedBlock) == 0) ReadFreedBlock();
    if (std::strcmp(argument, kOverflowTheStack) == 0) Recurse(0);
    // A test program that gets here ends as one that passed.
    std::printf("%s\n", kNoFault);
    return 0;
}

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(CrashReport, AFaultEndsTheProgramWithExitCodeFourAndItsReport)
{
    struct Case {
        const char* argument;
        const char* exception;  // the report's first line, up to the address
    };
    const Case cases[] = {
        {kWriteMovedBlock, "host stand-in: unhandled exception c0000005 (access violation, writing 0x"},
        {kReadFreedBlock, "host stand-in: unhandled exception c0000005 (access violation, reading 0x"},
        {kOverflowTheStack, "host stand-in: unhandled exception c00000fd at 0x"},
    };
    for (const Case& c : cases) {
        const ChildRun child = RunThisProgram(c.argument, true);
        ASSERT_TRUE(child.ended) << c.argument;
        // 4, written out: the constant the filter uses could drift with it.
        EXPECT_EQ(child.exitCode, 4u) << c.argument << "\n" << child.output;
        EXPECT_TRUE(Holds(child.output, c.exception)) << c.argument << "\n" << child.output;
        EXPECT_TRUE(Holds(child.output, "(crash_report_test.exe+0x")) << c.argument << "\n" << child.output;
        EXPECT_TRUE(Holds(child.output, "backtrace:\n")) << c.argument << "\n" << child.output;
        EXPECT_FALSE(Holds(child.output, kNoFault)) << c.argument << "\n" << child.output;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], "--", 2) == 0 && std::strncmp(argv[1], "--gtest", 7) != 0)
        return RunChild(argv[1]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
