// process_memory.h -- what the process holds, as the soak measures it under Wine and on Windows.
#pragma once

// Blocks in use in the C runtime's heap (msvcrt.dll's, which the plug-in's
// malloc uses too) and their bytes. ok is false when the walk did not reach
// the heap's end.
struct HeapFigures {
    long bytes = 0;
    long blocks = 0;
    bool ok = true;
};
HeapFigures WalkCrtHeap();

// Committed private memory of the process, by a VirtualQuery walk of its
// address space.
long CommittedPrivateBytes();

// GetProcessMemoryInfo's PrivateUsage (Wine leaves it at 0), or -1.
long ProcessPrivateUsage();
