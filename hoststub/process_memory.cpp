// process_memory.cpp -- what the process holds, as the soak measures it under Wine and on Windows.
#include "hoststub/process_memory.h"

#include <windows.h>

#include <malloc.h>
#include <psapi.h>

// Measures memory three separate ways: used CRT heap blocks, committed private regions, and the
// system's own private-bytes counter.
HeapFigures WalkCrtHeap()
{
    HeapFigures figures;
    _HEAPINFO info{};
    // A null entry makes _heapwalk start from the first block.
    info._pentry = nullptr;
    int status;
    while ((status = _heapwalk(&info)) == _HEAPOK) {
        if (info._useflag != _USEDENTRY) continue;
        figures.bytes += static_cast<long>(info._size);
        ++figures.blocks;
    }
    figures.ok = status == _HEAPEND;
    return figures;
}

long CommittedPrivateBytes()
{
    long total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += static_cast<long>(region.RegionSize);
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        // An address wrapping past the top of the address space would restart the walk and never
        // end.
        if (next <= at) break;
        at = next;
    }
    return total;
}

long ProcessPrivateUsage()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    // The extended structure begins with the basic one's fields, and the size passed makes the
    // call fill PrivateUsage too.
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return -1;
    return static_cast<long>(counters.PrivateUsage);
}
