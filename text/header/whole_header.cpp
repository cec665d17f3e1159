// whole_header.cpp -- every non-empty line of a mail header, past the first 64 too.
#include "text/header/whole_header.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "text/header/header_lines.h"

LineTableReallocate WholeHeaderReallocate = std::realloc;

namespace {

// Room for this many more lines the first time past the 64th: a trace of a
// few hundred lines then costs one allocation.
constexpr int kFirstGrowth = 448;

int GrowTable(WholeHeaderLines& whole)
{
    if (whole.capacity > INT_MAX / 2) return -1;
    const int capacity = whole.capacity == 0 ? kMaxHeaderLines + kFirstGrowth : whole.capacity * 2;
    if (static_cast<std::size_t>(capacity) > SIZE_MAX / sizeof(std::string_view)) return -1;
    void* grown = WholeHeaderReallocate(whole.lines, static_cast<std::size_t>(capacity) * sizeof(std::string_view));
    if (grown == nullptr) return -1;
    const bool first = whole.lines == nullptr;
    whole.lines = static_cast<std::string_view*>(grown);
    whole.capacity = capacity;
    if (first)
        for (int i = 0; i < HeaderLineTable.count; ++i)
            whole.lines[i] = {HeaderLineTable.lines[i], static_cast<std::size_t>(HeaderLineTable.lengths[i])};
    return 0;
}

}  // namespace

int SplitWholeHeader(WholeHeaderLines& whole)
{
    whole = WholeHeaderLines{nullptr, HeaderLineTable.count, 0};
    const char* text = HeaderLineTable.rest;
    if (text == nullptr) return whole.count;
    // The split left the text after its 64th line as it was: it still ends
    // at the NUL the host put there.
    const char* end = HeaderLineTable.readableEnd - 1;
    while (text < end) {
        const char* lineEnd = text;
        for (;;) {
            const void* cr = std::memchr(lineEnd, '\r', static_cast<std::size_t>(end - lineEnd));
            if (cr == nullptr) {
                lineEnd = end;
                break;
            }
            lineEnd = static_cast<const char*>(cr);
            if (lineEnd + 1 < end && lineEnd[1] == '\n') break;
            ++lineEnd;
        }
        if (lineEnd != text) {
            if ((whole.lines == nullptr || whole.count == whole.capacity) && GrowTable(whole) < 0) {
                ReleaseWholeHeader(whole);
                return whole.count;
            }
            whole.lines[whole.count++] = {text, static_cast<std::size_t>(lineEnd - text)};
        }
        text = lineEnd == end ? end : lineEnd + 2;
    }
    return whole.count;
}

void ReleaseWholeHeader(WholeHeaderLines& whole)
{
    std::free(whole.lines);
    whole = WholeHeaderLines{nullptr, HeaderLineTable.count, 0};
}
