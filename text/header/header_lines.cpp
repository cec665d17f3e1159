// header_lines.cpp -- splitting a mail header into its lines.
#include "text/header/header_lines.h"

#include <cstdint>
#include <cstring>

#include "text/common/byte_scan.h"

HeaderLineTableData HeaderLineTable{};

int SplitHeaderLines(char* text)
{
    HeaderLineTable.count = 0;
    HeaderLineTable.readableEnd = text;
    HeaderLineTable.rest = nullptr;
    if (text == nullptr) return 0;
    const std::size_t size = std::strlen(text);
    HeaderLineTable.readableEnd = text + size + 1;

    // The header is read 64 bytes at a time into a bit mask of its CRs; a CR
    // with an LF right after it ends a line (the byte after any CR is
    // readable: at worst the text's NUL). The last, partial chunk is read
    // from a zero-padded copy. The count stays in a register: the NULs
    // written into the text could otherwise alias the table.
    int count = 0;
    std::size_t start = 0;
    for (std::size_t chunk = 0; chunk < size; chunk += kMaskChunkBytes) {
        std::uint64_t crs;
        if (size - chunk >= kMaskChunkBytes) {
            crs = MaskChunk(text + chunk, '\r');
        } else {
            char tail[kMaskChunkBytes] = {};
            std::memcpy(tail, text + chunk, size - chunk);
            crs = MaskChunk(tail, '\r');
        }
        for (; crs != 0; crs &= crs - 1) {
            const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(crs));
            if (text[at + 1] != '\n') continue;
            text[at] = '\0';
            if (at != start) {
                HeaderLineTable.lines[count] = text + start;
                HeaderLineTable.lengths[count] = static_cast<int>(at - start);
                if (++count == kMaxHeaderLines) {
                    HeaderLineTable.count = count;
                    if (at + 2 < size) HeaderLineTable.rest = text + at + 2;
                    return count;
                }
            }
            start = at + 2;
        }
    }
    if (start < size) {
        HeaderLineTable.lines[count] = text + start;
        HeaderLineTable.lengths[count] = static_cast<int>(size - start);
        ++count;
    }
    HeaderLineTable.count = count;
    return count;
}
