// name_bounds.h -- what the chosen names allow a matching header line to be.
//
// A line matches a name only when its field name is the name or a leading
// part of it, so its first byte must begin some name (or be ":", which
// matches every name) and its field name cannot be longer than the longest
// name. Most lines of a header (continuation lines, trace fields) fail the
// first test, so the matchers pass them over on one byte. A pattern
// ("X-Spam-*") counts by its lead's first byte alone: its fields' names may
// be of any length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/common/ascii_case.h"
#include "text/header/name_pattern.h"

struct NameBounds {
    std::uint64_t firstBytes[4];  // bit b % 64 of word b / 64: some name begins with byte b
    std::size_t longest;          // of the names that are no patterns
};

// The bounds of the nameCount names (a null one counts as empty); with
// eitherCase, a name's first letter in either ASCII case. Patterns count only
// withPatterns: the first byte of a pattern's lead, every byte for "*" alone;
// one whose lead can begin no field name counts for nothing.
inline NameBounds BoundsOf(const char* const* names, int nameCount, bool eitherCase, bool withPatterns = false)
{
    NameBounds bounds{{0, 0, 0, 0}, 0};
    const auto add = [&bounds](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        bounds.firstBytes[byte / 64] |= std::uint64_t{1} << (byte % 64);
    };
    add(':');
    for (int i = 0; i < nameCount; ++i) {
        if (names[i] == nullptr) continue;
        const std::size_t length = std::strlen(names[i]);
        const std::string_view name(names[i], length);
        if (IsNamePattern(name)) {
            if (!withPatterns || !LeadCanBeginFieldName(PatternLead(name))) continue;
            if (length == 1) {
                for (std::uint64_t& word : bounds.firstBytes) word = ~std::uint64_t{0};
                continue;
            }
        } else if (length > bounds.longest) {
            bounds.longest = length;
        }
        if (length == 0) continue;
        add(names[i][0]);
        if (eitherCase) {
            add(LowerAscii(names[i][0]));
            add(UpperAscii(names[i][0]));
        }
    }
    return bounds;
}

inline bool MayBeginName(const NameBounds& bounds, char first)
{
    const unsigned char byte = static_cast<unsigned char>(first);
    return (bounds.firstBytes[byte / 64] >> (byte % 64) & 1) != 0;
}
