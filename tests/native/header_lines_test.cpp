// Splitting a header in place and the field-name match rule.
#include "text/header/field_name_index.h"
#include "text/header/header_lines.h"
#include "text/header/name_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> StoredLines()
{
    return {HeaderLineTable.lines, HeaderLineTable.lines + HeaderLineTable.count};
}

TEST(SplitHeaderLines, SplitsAtCrlfAndSkipsEmptyLines)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"From: a\r\nSubject: b\r\n", {"From: a", "Subject: b"}},
        {"From: a\r\n\r\n\r\nTo: c", {"From: a", "To: c"}},
        {"Subject: folded\r\n  second half\r\n", {"Subject: folded", "  second half"}},
        {"no line end at all", {"no line end at all"}},
        {"", {}},
        {"\r\n\r\n", {}},
        // A bare LF or CR is not a line end.
        {"A: 1\nB: 2\rC: 3", {"A: 1\nB: 2\rC: 3"}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(SplitHeaderLines(text.data()), static_cast<int>(c.lines.size())) << c.text;
        EXPECT_EQ(StoredLines(), c.lines) << c.text;
    }
}

TEST(SplitHeaderLines, WritesNulOverEveryCrItReaches)
{
    std::string text = "A: 1\r\n\r\nB: 2\r\n";
    SplitHeaderLines(text.data());
    EXPECT_EQ(text, std::string("A: 1\0\n\0\nB: 2\0\n", 14));
}

TEST(SplitHeaderLines, StopsAtSixtyFourLinesAndLeavesTheRestUntouched)
{
    std::string text;
    for (int i = 0; i < 70; ++i) text += "L" + std::to_string(i) + ": v\r\n";
    const std::string original = text;
    EXPECT_EQ(SplitHeaderLines(text.data()), 64);
    EXPECT_STREQ(HeaderLineTable.lines[63], "L63: v");
    // The CR ending line 64 is the last byte written.
    const std::size_t rest = original.find("L64:");
    EXPECT_EQ(text.substr(rest), original.substr(rest));
    EXPECT_EQ(text[rest - 2], '\0');
}

TEST(SplitHeaderLines, NullTextStoresNothing)
{
    EXPECT_EQ(SplitHeaderLines(nullptr), 0);
}

TEST(SplitHeaderLines, KeepsEachLinesLengthAndFirstColonWhereverTheyFall)
{
    // The header is read 64 bytes at a time: a line's first colon, its CRLF
    // and the next line's start may fall on either side of a chunk's edge.
    // The index finds the first colons, within the longest name's length.
    for (std::size_t colonAt = 0; colonAt < 140; ++colonAt) {
        for (std::size_t firstLength : {colonAt + 1, colonAt + 60, std::size_t{190}}) {
            if (firstLength <= colonAt) continue;
            std::string first(firstLength, 'f');
            first[colonAt] = ':';
            if (colonAt + 3 < firstLength) first[colonAt + 3] = ':';  // a later colon does not count
            std::string text = first + "\r\nnone\r\n\r\nB:" + std::string(colonAt % 70, 'x') + ":";
            SplitHeaderLines(text.data());
            ASSERT_EQ(HeaderLineTable.count, 3) << colonAt << " / " << firstLength;
            const int expectedLengths[] = {static_cast<int>(firstLength), 4, static_cast<int>(colonAt % 70 + 3)};
            const int expectedColons[] = {static_cast<int>(colonAt), -1, 1};
            // Chosen names "ff...f" as long as the first line's field name (or
            // longer) and "B": every line that may match one is indexed.
            for (std::size_t longest : {colonAt, std::size_t{200}}) {
                const std::string name(longest, 'f');
                const char* names[] = {name.c_str(), "B"};
                FieldNameIndex index;
                BuildFieldNameIndex(index, names, 2);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(HeaderLineTable.lengths[i], expectedLengths[i]) << colonAt << " / " << firstLength;
                    EXPECT_EQ(index.colons[i], expectedColons[i]) << colonAt << " / " << firstLength << " line " << i;
                }
            }
            // A colon one past the longest name cannot end a name that
            // matches; nor can a line whose first byte begins no name.
            const std::string shorter(colonAt > 0 ? colonAt - 1 : 0, 'f');
            const char* names[] = {shorter.c_str()};
            FieldNameIndex index;
            BuildFieldNameIndex(index, names, 1);
            if (colonAt > 0) {
                EXPECT_EQ(index.colons[0], -1) << colonAt << " / " << firstLength;
            }
            EXPECT_EQ(index.colons[2], -1) << colonAt << " / " << firstLength;
        }
    }
}

// Whether the index finds line (the only line of a header) for name.
bool IndexFindsLine(const char* line, const char* name)
{
    std::string header = line;
    if (SplitHeaderLines(header.data()) != 1) return false;
    const char* names[] = {name};
    FieldNameIndex index;
    BuildFieldNameIndex(index, names, 1);
    return LinesMatchingName(index, name) == 1;
}

// The one rule, by the index and by the match regardless of letter case.
TEST(FieldNameMatch, FieldNameMustBeALeadingPartOfTheName)
{
    struct Case {
        const char* line;
        const char* name;
        bool matches;
        bool matchesIgnoringCase;
    };
    const Case cases[] = {
        {"Subject: Hi", "Subject", true, true},
        {"Sub: x", "Subject", true, true},        // the line's name is a leading part
        {"Subject: x", "Sub", false, false},      // the chosen name is shorter
        {"Subject: Hi", "subject", false, true},  // case matters, unless ignored
        {"Subject:Hi", "Subject", true, true},
        {"X-Mailer: y", "Subject", false, false},
        {"no colon here", "no colon here", false, false},
        {"Subject", "Subject", false, false},     // the name alone, no colon
        {"Sub", "Subject", false, false},         // a colon-less leading part
        {"Subject:", "Subject", true, true},
        {": empty name", "Subject", true, true},  // matches every name
        {": empty name", "", true, true},
        {"From: a", "", false, false},
        // A continuation line holding a colon matches only a name that starts
        // with its whole text before that colon, whitespace included.
        {" at 12:30", "Date", false, false},
        {" at 12:30", " at 12", true, true},
        {"\tDate: x", "Date", false, false},
        // The letters' ends, A and Z, in both cases; the bytes just outside
        // them ("@" and "[" beside "`" and "{") are no letters.
        {"Organization: x", "ORGANIZATION", false, true},
        {"ORGANIZATION: x", "Organization", false, true},
        {"Azz: x", "aZZ", false, true},
        {"X@: x", "X`", false, false},
        {"X[: x", "X{", false, false},
        {"X`: x", "X@", false, false},
        {"X{: x", "X[", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndexFindsLine(c.line, c.name), c.matches) << c.line << " / " << c.name;
        EXPECT_EQ(HeaderLineMatchesNameIgnoringCase(c.line, c.name), c.matchesIgnoringCase)
            << c.line << " / " << c.name;
    }
}

}  // namespace
