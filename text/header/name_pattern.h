// name_pattern.h -- a chosen name that stands for a family of fields: "X-Spam-*", "List-*", "*".
//
// Spam filters and mailing lists each add a family of fields whose names share
// a beginning, and a new filter adds names nobody can list ahead. A chosen name
// whose last character is "*" stands for every field whose name (the text
// before the line's first ":") begins with the characters before the "*"; a
// "*" anywhere else is an ordinary character. The prefix rule of names (a
// "Sub:" line for Subject) does not apply: an "X-Spam: yes" line is not one of
// X-Spam-*'s fields.
#pragma once

#include <cstdint>
#include <string_view>

constexpr bool IsNamePattern(std::string_view name)
{
    return !name.empty() && name.back() == '*';
}

// What the fields of a pattern begin with: the pattern without its "*".
constexpr std::string_view PatternLead(std::string_view pattern)
{
    return pattern.substr(0, pattern.size() - 1);
}

// Whether a field name can begin with lead. A field name ends at its first
// ":", and a space or a tab in a lead would stand for a continuation line or
// for text no field name is made of: such a pattern matches nothing.
constexpr bool LeadCanBeginFieldName(std::string_view lead)
{
    for (char c : lead)
        if (c == ':' || c == ' ' || c == '\t') return false;
    return true;
}

// Whether line is one of the fields of the pattern whose lead is lead (which
// LeadCanBeginFieldName accepts): it begins with lead (ASCII letters in either
// case with ignoreCase), holds a ":" after it, and is no continuation line,
// which goes with the field above it.
bool LineIsFieldOfPattern(std::string_view line, std::string_view lead, bool ignoreCase);

// The lines HeaderLineTable holds now that are fields of pattern, as a mask
// in header order (bit i for line i); 0 when its lead cannot begin a field
// name.
std::uint64_t StoredLinesMatchingPattern(std::string_view pattern, bool ignoreCase);
