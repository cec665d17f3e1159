// stack_guard.cpp -- the stack protector's guard value and failure handler.
//
// The toolchain's own runtime for them seeds the guard through a crypto
// provider, which loads and unloads a chain of libraries every time the mail
// client loads the plug-in. The guard is seeded here instead, the way
// Windows' own compilers seed their security cookie: from the clock, the
// performance counter, the process and thread ids and the stack's address.
#include "plugin/stack_guard.h"

#include <windows.h>

#include <cstdint>

namespace {

constexpr std::uintptr_t kUnseededGuard = 0xbb40e64eu;

}  // namespace

extern "C" {

// Read by every protected function's prologue and epilogue.
std::uintptr_t __stack_chk_guard = kUnseededGuard;

// A protected function found its frame overwritten: nothing of this process
// can be trusted any more, so it ends at once, as Windows ends a process whose
// security cookie check fails.
[[noreturn]] void __stack_chk_fail()
{
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    for (;;) {
    }
}

}  // extern "C"

__attribute__((no_stack_protector)) void SeedStackGuard()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    std::uintptr_t seed = now.dwLowDateTime ^ now.dwHighDateTime;
    seed ^= GetCurrentProcessId() ^ (static_cast<std::uintptr_t>(GetCurrentThreadId()) << 16);
    seed ^= GetTickCount();
    seed ^= counter.LowPart ^ static_cast<std::uintptr_t>(counter.HighPart);
    seed ^= reinterpret_cast<std::uintptr_t>(&seed);
    // A guard of zero would let a string overflow that writes a NUL pass.
    if (seed == 0 || seed == kUnseededGuard) seed = kUnseededGuard ^ 0x5a5a5a5au;
    __stack_chk_guard = seed;
}
