// header_lines.h -- splitting a mail header into its lines.
#pragma once

// Lines past this many non-empty ones are never looked at.
constexpr int kMaxHeaderLines = 64;

struct HeaderLineTableData {
    char* lines[kMaxHeaderLines];  // into the split header text, in header order
    int count;
    int lengths[kMaxHeaderLines];  // found by the same scan that splits
    // One past the last byte that may be read from the split text (its NUL):
    // readers that load several bytes at once stay below it.
    const char* readableEnd;
    // Where the split stopped when it stored its 64th line and text was left
    // after it (the first byte after that line's CRLF); null when the split
    // reached the text's end.
    char* rest;
};

// Valid while the header text that was split lives; refilled by each split.
extern HeaderLineTableData HeaderLineTable;

// Splits text in place at CRLF into HeaderLineTable: the CR of every CRLF the
// split reaches (those of skipped empty lines included) becomes a NUL. Empty
// lines are skipped; a folded continuation line is a line of its own. The text
// after the 64th stored line is left untouched. Returns the lines stored, 0..64.
// Also fills the lengths of the stored lines.
int SplitHeaderLines(char* text);
