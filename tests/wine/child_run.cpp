// child_run.cpp -- runs this test program again as a child, with one argument, and takes what it printed.
#include "tests/wine/child_run.h"

// Starts the running executable again with one argument, collects its output through a pipe until
// the write side closes, then waits for its exit code. If the pipe or the process cannot be
// created, the result keeps ended false and an empty output.
ChildRun RunThisProgram(const char* argument, bool withStandardError)
{
    ChildRun result{false, 0, ""};
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
    // Only the write end should reach the child, as handle inheritance is on for CreateProcessA.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string command = std::string("\"") + program + "\" " + argument;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = withStandardError ? writeEnd : GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    // This copy must go before reading: while it is open, ReadFile would not see the end of the
    // pipe after the child exits.
    CloseHandle(writeEnd);
    if (started) {
        char chunk[512];
        DWORD got = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) result.output.append(chunk, got);
        // Waiting comes after draining, since a child blocked on a full pipe would never exit.
        result.ended = WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0;
        GetExitCodeProcess(child.hProcess, &result.exitCode);
        if (!result.ended) TerminateProcess(child.hProcess, 1);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    CloseHandle(readEnd);
    return result;
}
