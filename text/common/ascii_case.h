// ascii_case.h -- ASCII letter case, as field names, charset names and date
// words compare it (never the locale's).
#pragma once

#include <cstddef>

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the count bytes from a and from b are the same but for ASCII
// letter case.
constexpr bool SameIgnoringAsciiCase(const char* a, const char* b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}
