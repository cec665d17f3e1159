// shown_blocks.h -- the viewer blocks the plug-in showed, kept so that a reply loses only their quoted copy.
//
// Copies in the plug-in's own heap (never a host block): the newest first, at
// most kMaxShownBlocks of them and kShownBlocksBytes in all.
#pragma once

#include <cstddef>
#include <string_view>

constexpr int kMaxShownBlocks = 16;
constexpr std::size_t kShownBlocksBytes = 1024 * 1024;

struct ShownBlock {
    char* bytes;  // malloc'd copy, owned by the ShownBlocks that holds it
    std::size_t size;
};

struct ShownBlocks {
    ShownBlock blocks[kMaxShownBlocks];  // the first count are held, newest first
    int count;
    std::size_t bytes;  // their sizes summed
};

// The blocks this module has shown since it was loaded; released at unload.
extern ShownBlocks RememberedBlocks;

// Where the copies come from; tests make it fail.
using ShownBlockAllocate = void* (*)(std::size_t size);
extern ShownBlockAllocate ShownBlockAllocator;

// Puts a copy of block (up to its first NUL, as the host reads it) first in
// shown. A block already held moves to the front. The oldest go to keep
// within the count and the byte limit. A block over kShownBlocksBytes, a
// block whose first line is empty (nothing of it could be recognised), and a
// block whose copy cannot be allocated are not remembered; shown is then as
// it was.
void RememberShownBlock(ShownBlocks& shown, std::string_view block);

// Frees every copy; shown is empty afterwards.
void ReleaseShownBlocks(ShownBlocks& shown);
