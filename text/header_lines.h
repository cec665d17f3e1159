// header_lines.h -- splitting a mail header into its lines, and matching them
// against chosen field names.
#pragma once

#include <string_view>

// Lines past this many non-empty ones are never looked at.
constexpr int kMaxHeaderLines = 64;

struct HeaderLineTableData {
    char* lines[kMaxHeaderLines];  // into the split header text, in header order
    int count;
    // Found by the same scan that splits: each line's length, and the position
    // of its first ":" (the length of its field name), -1 when it has none.
    int lengths[kMaxHeaderLines];
    int colons[kMaxHeaderLines];
};

// Valid while the header text that was split lives; refilled by each split.
extern HeaderLineTableData HeaderLineTable;

// Splits text in place at CRLF into HeaderLineTable: the CR of every CRLF the
// split reaches (those of skipped empty lines included) becomes a NUL. Empty
// lines are skipped; a folded continuation line is a line of its own. The text
// after the 64th stored line is left untouched. Returns the lines stored, 0..64.
// Also fills the lengths and first-colon positions of the stored lines.
int SplitHeaderLines(char* text);

// A header line matches a chosen name when it holds ":" and the name begins
// with the line's whole text before its first ":" (byte for byte, case
// matters). So "Sub: x" matches "Subject", "Subject: x" does not match "Sub",
// and a line starting with ":" matches every name.
bool HeaderLineMatchesName(std::string_view line, std::string_view name);

// The same rule for stored line i of HeaderLineTable, from the first-colon
// position the split kept: only a line whose field name is no longer than
// the name, and whose name agrees with it in its first and last byte, is
// compared in full. The viewer tries every chosen name on every line.
inline bool StoredLineMatchesName(int i, std::string_view name)
{
    const int colon = HeaderLineTable.colons[i];
    if (colon < 0 || static_cast<std::size_t>(colon) > name.size()) return false;
    if (colon == 0) return true;
    const char* line = HeaderLineTable.lines[i];
    if (line[0] != name[0] || line[colon - 1] != name[colon - 1]) return false;
    // Field names are short: a byte loop beats a library call here.
    for (int j = 1; j < colon - 1; ++j)
        if (line[j] != name[j]) return false;
    return true;
}
