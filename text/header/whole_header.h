// whole_header.h -- every non-empty line of a mail header, past the first 64 too.
//
// Today's mail carries its trace (Received, ARC, DKIM, Authentication-Results)
// on top, so the fields a reader chooses often stand far below the 64 lines
// HeaderLineTable holds. This table continues where that split stopped.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/header/header_lines.h"

struct WholeHeaderLines {
    // Every non-empty line in header order, the first 64 those of
    // HeaderLineTable; null while the header has no more lines than those,
    // or when memory for the table could not be had.
    std::string_view* lines;
    int count;  // lines in the header: HeaderLineTable.count when lines is null
    int capacity;
};

// The allocator the table grows with (std::realloc); a test puts in one
// that fails.
using LineTableReallocate = void* (*)(void* block, std::size_t size);
extern LineTableReallocate WholeHeaderReallocate;

// Reads the lines of the header text that SplitHeaderLines split last, after
// its 64th stored line, without writing into that text: a line ends at a
// CRLF, empty lines are skipped, a folded continuation line is a line of its
// own. Returns the count. When the table cannot grow, it is released and the
// header counts as its first 64 lines, as if nothing stood after them.
int SplitWholeHeader(WholeHeaderLines& whole);

void ReleaseWholeHeader(WholeHeaderLines& whole);

// Line i (0 <= i < whole.count) of the last split. Inline: the block takes
// every line it shows through it.
inline std::string_view WholeHeaderLine(const WholeHeaderLines& whole, int i)
{
    if (whole.lines != nullptr) return whole.lines[i];
    return {HeaderLineTable.lines[i], static_cast<std::size_t>(HeaderLineTable.lengths[i])};
}
