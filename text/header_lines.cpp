// header_lines.cpp -- splitting a mail header into its lines, and matching them
// against chosen field names.
#include "text/header_lines.h"

#include <cstring>

#include "text/byte_scan.h"

HeaderLineTableData HeaderLineTable{};

namespace {

// Ends the line [start, end) and stores it when it is not empty.
void StoreLine(char* text, std::size_t start, std::size_t end, int colon)
{
    if (end == start) return;
    const int i = HeaderLineTable.count++;
    HeaderLineTable.lines[i] = text + start;
    HeaderLineTable.lengths[i] = static_cast<int>(end - start);
    HeaderLineTable.colons[i] = colon;
}

}  // namespace

namespace {

// Mask bits at and above offset, and below offset, for offsets past 64 too.
std::uint64_t BitsFrom(std::size_t offset)
{
    return offset >= 64 ? 0 : ~std::uint64_t{0} << offset;
}

std::uint64_t BitsBelow(std::size_t offset)
{
    return offset >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << offset) - 1;
}

// The line's first colon: the one already found, else the lowest bit of
// inLine (colons of the chunk at chunk that lie in the line), else none.
// Chosen without a branch: whether a chunk holds the colon is no pattern.
int FirstColon(int found, std::uint64_t inLine, std::size_t chunk, std::size_t start)
{
    const int lowest = static_cast<int>(chunk + __builtin_ctzll(inLine | std::uint64_t{1} << 63) - start);
    return found < 0 && inLine != 0 ? lowest : found;
}

}  // namespace

int SplitHeaderLines(char* text)
{
    HeaderLineTable.count = 0;
    if (text == nullptr) return 0;
    // One walk over the header, 64 bytes at a time: the CRs and colons of each
    // chunk are bit masks. Only a CR is a stop (followed by LF it ends the
    // line); a line's first colon is read off the colon mask between the
    // line's start and the next stop, without a branch of its own.
    const std::size_t size = std::strlen(text);
    std::size_t start = 0;
    int colon = -1;
    for (std::size_t chunk = 0; chunk < size; chunk += kMaskChunkBytes) {
        const std::size_t count = size - chunk < kMaskChunkBytes ? size - chunk : kMaskChunkBytes;
        std::uint64_t crs;
        std::uint64_t colons;
        MaskChunk(text + chunk, count, '\r', ':', crs, colons);
        for (; crs != 0; crs &= crs - 1) {
            const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(crs));
            // A bare CR is no line end; the text's NUL ends the look ahead.
            if (text[at + 1] != '\n') continue;
            colon = FirstColon(colon, colons & BitsFrom(start > chunk ? start - chunk : 0) & BitsBelow(at - chunk),
                               chunk, start);
            text[at] = '\0';
            StoreLine(text, start, at, colon);
            if (HeaderLineTable.count == kMaxHeaderLines) return kMaxHeaderLines;
            start = at + 2;
            colon = -1;
        }
        // The line still open: a colon in the rest of the chunk is its first.
        colon = FirstColon(colon, colons & BitsFrom(start > chunk ? start - chunk : 0), chunk, start);
    }
    if (start < size) StoreLine(text, start, size, colon);
    return HeaderLineTable.count;
}

bool HeaderLineMatchesName(std::string_view line, std::string_view name)
{
    // One walk that stops at the colon or at the first difference, so a name
    // costs a few bytes per line however long the line is: the viewer tries
    // every chosen name against every line.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ':') return true;
        if (i >= name.size() || name[i] != line[i]) return false;
    }
    return false;
}
