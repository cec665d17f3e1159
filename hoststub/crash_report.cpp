// crash_report.cpp -- a crash of a stand-in program ends it at once, with what and where on stderr.
//
// GoogleTest built with mingw catches no structured exceptions, so a fault in
// the plug-in or a test would reach Wine's crash debugger, whose dialog on
// the invisible desktop nobody closes: the test would wait for CTest's
// time-out. Every program built with varnook_add_host_executable links this
// file, whose filter reports the exception, the frames dbghelp can walk (the
// same walk Wine's debugger prints; a thread of its own walks them, within
// kReportMilliseconds) and ends the process with kUnhandledExceptionExitCode,
// whatever the prefix's debugger settings say.
#include <windows.h>

#include <dbghelp.h>

#include <cstdio>
#include <cstring>

#include "hoststub/host_stub.h"

namespace {

// Enough to get past the filter and Wine's dispatch frames into the caller's.
constexpr int kMostFrames = 32;
// The walk needs dbghelp, the module list and the C runtime's stdout; if one
// of them hangs on a broken process, the process still ends this long after
// the fault.
constexpr DWORD kReportMilliseconds = 5000;

LONG reporting = 0;

// The faulting thread's registers, for the thread that walks its frames: a
// stack that overflowed has no room left for the walk.
struct Fault {
    CONTEXT context;
    HANDLE thread;
};
Fault fault;

// Written with WriteFile: the C runtime's stream may be locked by the thread
// that faulted.
void WriteToStderr(const char* text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

[[noreturn]] void EndProcess()
{
    TerminateProcess(GetCurrentProcess(), kUnhandledExceptionExitCode);
    for (;;) {
    }
}

// "Varnook.dll+0x1a2b" for an address inside a loaded module (the link map
// beside the DLL names the function), or "" outside any.
void DescribeAddress(DWORD64 address, char* text, std::size_t size)
{
    text[0] = '\0';
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const char*>(static_cast<UINT_PTR>(address)), &module))
        return;
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length == 0 || length >= sizeof path) return;
    const char* name = std::strrchr(path, '\\');
    name = name != nullptr ? name + 1 : path;
    std::snprintf(text, size, " (%s+0x%lx)", name,
                  static_cast<unsigned long>(address - reinterpret_cast<UINT_PTR>(module)));
}

void ReportException(const EXCEPTION_RECORD& exception)
{
    char where[MAX_PATH + 32];
    const auto address = reinterpret_cast<UINT_PTR>(exception.ExceptionAddress);
    DescribeAddress(address, where, sizeof where);
    char line[2 * MAX_PATH];
    if (exception.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && exception.NumberParameters >= 2) {
        const ULONG_PTR access = exception.ExceptionInformation[0];
        std::snprintf(line, sizeof line,
                      "host stand-in: unhandled exception %08lx (access violation, %s 0x%08lx) at 0x%08lx%s\n",
                      static_cast<unsigned long>(exception.ExceptionCode),
                      access == 0 ? "reading" : access == 1 ? "writing" : "executing",
                      static_cast<unsigned long>(exception.ExceptionInformation[1]),
                      static_cast<unsigned long>(address), where);
    } else {
        std::snprintf(line, sizeof line, "host stand-in: unhandled exception %08lx at 0x%08lx%s\n",
                      static_cast<unsigned long>(exception.ExceptionCode), static_cast<unsigned long>(address),
                      where);
    }
    WriteToStderr(line);
}

template <typename Function>
Function Lookup(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// dbghelp is loaded only here, so that a program that does not crash never loads it.
void ReportFrames(const Fault& faulted)
{
    HMODULE dbghelp = LoadLibraryA("dbghelp.dll");
    if (dbghelp == nullptr) return;
    const auto setOptions = Lookup<DWORD(WINAPI*)(DWORD)>(dbghelp, "SymSetOptions");
    const auto initialize = Lookup<BOOL(WINAPI*)(HANDLE, PCSTR, BOOL)>(dbghelp, "SymInitialize");
    const auto stackWalk = Lookup<decltype(&StackWalk64)>(dbghelp, "StackWalk64");
    const auto tableAccess = Lookup<PFUNCTION_TABLE_ACCESS_ROUTINE64>(dbghelp, "SymFunctionTableAccess64");
    const auto moduleBase = Lookup<PGET_MODULE_BASE_ROUTINE64>(dbghelp, "SymGetModuleBase64");
    const auto fromAddress = Lookup<BOOL(WINAPI*)(HANDLE, DWORD64, PDWORD64, PSYMBOL_INFO)>(dbghelp, "SymFromAddr");
    if (setOptions == nullptr || initialize == nullptr || stackWalk == nullptr || tableAccess == nullptr ||
        moduleBase == nullptr || fromAddress == nullptr)
        return;
    HANDLE process = GetCurrentProcess();
    setOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS);
    if (!initialize(process, nullptr, TRUE)) return;

    CONTEXT context = faulted.context;
    STACKFRAME64 frame{};
    frame.AddrPC.Offset = context.Eip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Ebp;
    frame.AddrFrame.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Esp;
    frame.AddrStack.Mode = AddrModeFlat;
    WriteToStderr("backtrace:\n");
    for (int depth = 0; depth < kMostFrames; ++depth) {
        if (!stackWalk(IMAGE_FILE_MACHINE_I386, process, faulted.thread, &frame, &context, nullptr, tableAccess,
                       moduleBase, nullptr) ||
            frame.AddrPC.Offset == 0)
            break;
        char where[MAX_PATH + 32];
        DescribeAddress(frame.AddrPC.Offset, where, sizeof where);
        alignas(SYMBOL_INFO) char symbolRoom[sizeof(SYMBOL_INFO) + 256] = {};
        auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolRoom);
        symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
        symbol->MaxNameLen = 256;
        DWORD64 displacement = 0;
        char name[300] = "";
        if (fromAddress(process, frame.AddrPC.Offset, &displacement, symbol))
            std::snprintf(name, sizeof name, " %s+0x%lx", symbol->Name, static_cast<unsigned long>(displacement));
        char line[2 * MAX_PATH];
        std::snprintf(line, sizeof line, "  %2d 0x%08lx%s%s\n", depth,
                      static_cast<unsigned long>(frame.AddrPC.Offset), where, name);
        WriteToStderr(line);
    }
}

DWORD WINAPI ReportFramesOfFault(void*)
{
    // What the program printed before the fault (a test's name) goes out too.
    std::fflush(stdout);
    ReportFrames(fault);
    return 0;
}

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* pointers)
{
    // A fault while reporting one: the first report is out, end now.
    if (InterlockedExchange(&reporting, 1) != 0) EndProcess();
    ReportException(*pointers->ExceptionRecord);
    fault.context = *pointers->ContextRecord;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &fault.thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    HANDLE reporter = CreateThread(nullptr, 0, ReportFramesOfFault, nullptr, 0, nullptr);
    if (reporter != nullptr && WaitForSingleObject(reporter, kReportMilliseconds) == WAIT_TIMEOUT)
        WriteToStderr("host stand-in: the backtrace took too long; ending the process\n");
    EndProcess();
}

// Before main, after the C runtime's start-up has put its own filter in place.
struct InstallCrashReport {
    InstallCrashReport() { SetUnhandledExceptionFilter(ReportUnhandledException); }
} installCrashReport;

}  // namespace
