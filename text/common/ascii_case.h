// ascii_case.h -- ASCII letter case, as field names, charset names and date
// words compare it (never the locale's).
#pragma once

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
