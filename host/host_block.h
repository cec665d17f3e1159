// host_block.h -- building texts in host memory blocks.
//
// Every text the plug-in hands to the host lives in a block from the host's
// allocator (HostApi.BKA_Alloc / BKA_ReAlloc). A HostText is such a block being
// built: always NUL-terminated, grown to exactly the bytes it holds.
#pragma once

#include <initializer_list>
#include <string_view>

struct HostText {
    char* data;  // host block, or null once an allocation has failed
    int length;  // bytes before the terminating NUL
};

// Starts an empty text in a host block of 1 byte. Returns 0, or -1 when the
// host's allocator fails (text.data is then null).
int StartHostText(HostText& text);

// Starts an empty text in a host block of capacity bytes (at least 1); appends
// that stay within it do not grow the block. Returns 0, or -1 on failure.
int StartHostTextWithCapacity(HostText& text, int capacity);

// Grows the block once with BKA_ReAlloc to exactly the bytes needed and appends
// the pieces. Returns 0, or -1 when the text would pass the 32-bit size range or
// the host fails to grow the block; the text is then unchanged.
int AppendToHostText(HostText& text, std::initializer_list<std::string_view> pieces);

// Appends without growing: the caller started the text with enough capacity.
void AppendWithinCapacity(HostText& text, std::string_view bytes);
