// shown_blocks.cpp -- the viewer blocks the plug-in showed, kept so that a reply loses only their quoted copy.
#include "text/reply/shown_blocks.h"

#include <cstdlib>
#include <cstring>

#include "text/common/text_view.h"
#include "text/reply/block_lines.h"

// Keeps distinct blocks in a fixed array ordered by when each was last remembered. Remembering
// either moves an equal block forward or copies the new one, evicts from the tail and rotates the
// copy to the front. Eviction and release share DropOldest, which keeps count and bytes in step
// with the array.
ShownBlocks RememberedBlocks = {};
// A replacement must return memory that std::free accepts, since DropOldest releases it that way.
ShownBlockAllocate ShownBlockAllocator = std::malloc;

namespace {

void DropOldest(ShownBlocks& shown)
{
    ShownBlock& oldest = shown.blocks[--shown.count];
    shown.bytes -= oldest.size;
    std::free(oldest.bytes);
    oldest = ShownBlock{nullptr, 0};
}

// Moves the block at index to the front, keeping the order of the others.
void MoveToFront(ShownBlocks& shown, int index)
{
    const ShownBlock moved = shown.blocks[index];
    for (int i = index; i > 0; --i) shown.blocks[i] = shown.blocks[i - 1];
    shown.blocks[0] = moved;
}

}  // namespace

void RememberShownBlock(ShownBlocks& shown, std::string_view block)
{
    if (const void* nul = std::memchr(block.data(), '\0', block.size()))
        block = HeadOf(block, static_cast<std::size_t>(static_cast<const char*>(nul) - block.data()));
    // An oversized block would otherwise make the eviction loop below empty the whole list.
    if (block.size() > kShownBlocksBytes || TrimmedLine(FirstBlockLine(block)).empty()) return;
    for (int i = 0; i < shown.count; ++i) {
        const ShownBlock& held = shown.blocks[i];
        if (held.size == block.size() && std::memcmp(held.bytes, block.data(), block.size()) == 0) {
            MoveToFront(shown, i);
            return;
        }
    }
    // Allocating before evicting leaves shown untouched on failure.
    char* copy = static_cast<char*>(ShownBlockAllocator(block.size()));
    if (copy == nullptr) return;
    std::memcpy(copy, block.data(), block.size());
    if (shown.count == kMaxShownBlocks) DropOldest(shown);
    while (shown.count > 0 && shown.bytes + block.size() > kShownBlocksBytes) DropOldest(shown);
    // With 16 held, one drop leaves count 15, so the copy lands in slot 15, the last.
    shown.blocks[shown.count++] = ShownBlock{copy, block.size()};
    shown.bytes += block.size();
    MoveToFront(shown, shown.count - 1);
}

void ReleaseShownBlocks(ShownBlocks& shown)
{
    while (shown.count > 0) DropOldest(shown);
    shown.bytes = 0;
}
