// fuzz_check.h -- what the fuzz targets share: a check that aborts, so that
// libFuzzer keeps the input that broke a property, and exactly sized copies.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// A property that does not hold is a finding like a crash.
inline void Require(bool holds, const char* property)
{
    if (holds) return;
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

// bytes and one NUL after them, with no spare room, so that AddressSanitizer
// catches a read or write past the terminator.
inline std::vector<char> ExactCString(std::string_view bytes)
{
    std::vector<char> copy(bytes.size() + 1);
    bytes.copy(copy.data(), bytes.size());
    copy.back() = '\0';
    return copy;
}

// Takes up to count bytes off the front of input.
inline std::string_view TakeBytes(std::string_view& input, std::size_t count)
{
    const std::string_view taken = input.substr(0, count);
    input.remove_prefix(taken.size());
    return taken;
}
