// child_run.h -- runs this test program again as a child, with one argument, and takes what it printed.
#pragma once

#include <windows.h>

#include <string>

struct ChildRun {
    bool ended;      // within a minute; a child still running then is ended
    DWORD exitCode;
    std::string output;  // its stdout, and its stderr too when asked for
};

// Runs this program with argument; its stdout comes back in output, and its
// stderr too (in the order written, through the same pipe) with
// withStandardError; otherwise the child's stderr is this program's.
ChildRun RunThisProgram(const char* argument, bool withStandardError);
