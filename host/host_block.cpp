// host_block.cpp -- building texts in host memory blocks.
#include "host/host_block.h"

#include <climits>
#include <cstring>

#include "host/host_api.h"

// Builds NUL-terminated texts in host blocks: a start call sets the block and length, which the
// appends then rely on and advance.
int StartHostTextWithCapacity(HostText& text, int capacity)
{
    text.length = 0;
    text.data = nullptr;
    if (capacity < 1 || HostApi.BKA_Alloc == nullptr) return -1;
    text.data = static_cast<char*>(HostApi.BKA_Alloc(capacity));
    if (text.data == nullptr) return -1;
    text.data[0] = '\0';
    return 0;
}

int StartHostText(HostText& text)
{
    return StartHostTextWithCapacity(text, 1);
}

int AppendToHostText(HostText& text, std::initializer_list<std::string_view> pieces)
{
    if (text.data == nullptr || HostApi.BKA_ReAlloc == nullptr) return -1;
    // The host's sizes are 32-bit: refuse a text that would not fit.
    std::size_t room = static_cast<std::size_t>(INT_MAX - 1 - text.length);
    for (std::string_view piece : pieces) {
        // Comparing against the room left avoids a sum of sizes that could overflow.
        if (piece.size() > room) return -1;
        room -= piece.size();
    }
    // Length, pieces and NUL together: a text of 3 bytes plus pieces of 2 and 4 needs 10.
    const int needed = INT_MAX - static_cast<int>(room);
    // The block may move here, so no piece may point into this text.
    char* grown = static_cast<char*>(HostApi.BKA_ReAlloc(text.data, needed));
    if (grown == nullptr) return -1;
    text.data = grown;
    for (std::string_view piece : pieces) AppendWithinCapacity(text, piece);
    return 0;
}

void AppendWithinCapacity(HostText& text, std::string_view bytes)
{
    // An empty view may hold a null pointer, which memcpy must not get.
    if (!bytes.empty()) std::memcpy(text.data + text.length, bytes.data(), bytes.size());
    text.length += static_cast<int>(bytes.size());
    text.data[text.length] = '\0';
}
