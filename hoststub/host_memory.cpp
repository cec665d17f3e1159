// host_memory.cpp -- the pages behind the stand-in's host blocks, and the quarantine of freed ones.
#include "hoststub/host_memory.h"

#include <windows.h>

#include <cstring>

#include "hoststub/host_stub.h"

namespace {

// Freed blocks whose address space is still reserved; once the ring is full,
// the oldest is at nextQuarantined. A fixed array: the soak measures the C
// runtime's heap, which the ring must not change.
void* quarantined[kQuarantinedBlocks];
int nextQuarantined = 0;

bool fromProcessHeap = false;

}  // namespace

void* TakeBlockMemory(std::size_t bytes)
{
    if (fromProcessHeap) return HeapAlloc(GetProcessHeap(), 0, bytes);
    // VirtualAlloc reserves whole 64 KiB ranges; the uncommitted rest of the
    // range faults when touched, too.
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void* MoveBlockMemory(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    if (fromProcessHeap)
        return block != nullptr ? HeapReAlloc(GetProcessHeap(), 0, block, newBytes) : TakeBlockMemory(newBytes);
    void* moved = TakeBlockMemory(newBytes);
    if (moved == nullptr) return nullptr;
    if (block != nullptr) {
        std::memcpy(moved, block, oldBytes < newBytes ? oldBytes : newBytes);
        GiveBackBlockMemory(block);
    }
    return moved;
}

void GiveBackBlockMemory(void* block)
{
    if (block == nullptr) return;
    if (fromProcessHeap) {
        HeapFree(GetProcessHeap(), 0, block);
        return;
    }
    VirtualFree(block, 0, MEM_DECOMMIT);
    void*& oldest = quarantined[nextQuarantined];
    if (oldest != nullptr) VirtualFree(oldest, 0, MEM_RELEASE);
    oldest = block;
    nextQuarantined = (nextQuarantined + 1) % kQuarantinedBlocks;
}

void TakeBlocksFromProcessHeap()
{
    fromProcessHeap = true;
}
