// block_lines.h -- lines of a shown block and of a reply, as the two are compared.
#pragma once

#include <cstring>
#include <string_view>

// The text up to its first CRLF (all of it when it has none).
inline std::string_view FirstBlockLine(std::string_view text)
{
    for (const char* at = text.data(), *end = text.data() + text.size();;) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (lf == nullptr) return text;
        const char* found = static_cast<const char*>(lf);
        if (found > text.data() && found[-1] == '\r')
            return std::string_view(text.data(), static_cast<std::size_t>(found - 1 - text.data()));
        at = found + 1;
    }
}

// A line without its trailing spaces and tabs: mail clients drop them when
// they quote, so they never decide whether two lines are the same.
inline std::string_view TrimmedLine(std::string_view line)
{
    std::size_t size = line.size();
    while (size > 0 && (line[size - 1] == ' ' || line[size - 1] == '\t')) --size;
    return std::string_view(line.data(), size);
}
