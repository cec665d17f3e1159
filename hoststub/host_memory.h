// host_memory.h -- the pages behind the stand-in's host blocks (see kQuarantinedBlocks in host_stub.h).
#pragma once

#include <cstddef>

// A new block of bytes, or null when there is no memory.
void* TakeBlockMemory(std::size_t bytes);

// A block of newBytes, always at a new place (unless from the process heap,
// below), that starts with the first
// min(oldBytes, newBytes) bytes of block (oldBytes: its size when taken;
// block may be null). On success block is given back; on failure (null) it
// is as it was.
void* MoveBlockMemory(void* block, std::size_t oldBytes, std::size_t newBytes);

// Gives a block back: its pages become inaccessible.
void GiveBackBlockMemory(void* block);

// From now on, blocks come from the process heap (HeapAlloc, HeapReAlloc,
// which may grow a block in place, HeapFree), as a client's heap would give
// them, with none of the page checks above: for a program that measures
// what the plug-in costs. Called before the first block is taken.
void TakeBlocksFromProcessHeap();
