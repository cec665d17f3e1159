// header_selection.cpp -- the header fields the user chose for the viewer block.
#include "settings/header_selection.h"

#include <cstdlib>
#include <cstring>

// Holds the one header selection and its heap-copied names: a caller releases the old names,
// stores new ones from CopyHeaderName and sets count itself.
HeaderSelectionData HeaderSelection{};

int HeldHeaderNameCount()
{
    if (HeaderSelection.count < 0) return 0;
    return HeaderSelection.count < kMaxHeaderNames ? HeaderSelection.count : kMaxHeaderNames;
}

void ReleaseHeaderNames()
{
    const int held = HeldHeaderNameCount();
    for (int i = 0; i < held; ++i) {
        std::free(HeaderSelection.names[i]);
        // A second call before count changes then frees only nulls, which free ignores.
        HeaderSelection.names[i] = nullptr;
    }
}

char* CopyHeaderName(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}
