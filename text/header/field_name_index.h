// field_name_index.h -- finding the header lines that match a chosen name
// without trying the name on every line.
//
// The viewer asks, for each chosen name, which of the up to 64 stored lines of
// HeaderLineTable match it. A line matches when its field name (the text before
// its first ":") is the name or a leading part of it, so the candidates are the
// lines whose field name equals one of the name's prefixes. The index keeps the
// lines by a hash of their field name, and the field-name lengths that occur:
// a name then costs one look-up per such length, not one test per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct FieldNameIndex {
    std::uint64_t buckets[64];  // bit i: line i's field name hashes to this bucket
    std::uint64_t lengths;      // bit k: some field name has k bytes (1..63)
    std::uint64_t emptyNames;   // lines that start with ":": they match every name
    std::uint64_t longNames;    // field names of 64 bytes or more: tried one by one
    // Line i's field-name length (its first ":"), or -1 when no chosen name
    // can match it.
    int colons[64];
};

// Builds the index of the lines HeaderLineTable holds now, for the nameCount
// chosen names (a null one counts as empty). Only lines that may match one of
// them are indexed: a line whose first byte begins no chosen name (and is not
// ":"), or whose first ":" lies past the longest name, is not. Patterns
// (name_pattern.h) are not indexed: StoredLinesMatchingPattern finds theirs.
void BuildFieldNameIndex(FieldNameIndex& index, const char* const* names, int nameCount);

// The stored lines that match name (one of the names given to the build, and
// no pattern), as a mask (bit i for line i, so header order is bit order). A
// line matches when it holds ":" and the name begins with the line's whole
// text before its first ":" (byte for byte, case matters). So "Sub: x"
// matches "Subject", "Subject: x" does not match "Sub", and a line starting
// with ":" matches every name.
std::uint64_t LinesMatchingName(const FieldNameIndex& index, std::string_view name);
