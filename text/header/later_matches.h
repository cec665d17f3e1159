// later_matches.h -- the header lines past the 64th that match the chosen names.
//
// The first 64 lines are matched through FieldNameIndex's masks. The lines
// after them may be hundreds of thousands, so they are read once for all the
// names: a table of every leading part of every chosen name, and of every
// pattern's lead, tells from a line's field name alone which names it matches.
#pragma once

#include <string_view>

#include "text/header/whole_header.h"

// No chosen name shows more lines than this: a header of 64 lines can never
// match more, and a crafted one of many cannot make the block grow without end.
constexpr int kMaxLinesPerName = 64;

struct LaterMatches {
    int* lines;   // row n: name n's matching line numbers, in header order
    int* counts;  // how many of row n are filled, at most kMaxLinesPerName
    void* memory;  // the one block everything above lives in
};

// Fills matches for the lines from..whole.count-1 of whole and the nameCount
// names (a null one counts as empty), by the rule of LinesMatchingName, or of
// HeaderLineMatchesNameIgnoringCase with ignoreCase; a pattern takes the
// fields LineIsFieldOfPattern says are its own. A continuation line is passed
// over when skipContinuations is set. Each name keeps its first
// kMaxLinesPerName matches. Returns 0, or -1 when memory could not be had
// (matches is then empty). ReleaseLaterMatches frees what it holds.
int FindLaterMatches(const WholeHeaderLines& whole, int from, const char* const* names, int nameCount,
                     bool ignoreCase, bool skipContinuations, LaterMatches& matches);

void ReleaseLaterMatches(LaterMatches& matches);
