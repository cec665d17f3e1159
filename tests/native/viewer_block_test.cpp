// The block of chosen header lines handed to the viewer.
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/header_selection.h"
#include "tests/native/block_cases.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"
#include "text/header/whole_header.h"

namespace {

// Fills the global HeaderSelection for the next ShowHeaderBlock(mailId). The old names are
// released before the slots are overwritten, since their pointers would be lost afterwards. Each
// name is copied, because the vector passed in is gone when this returns. The names must fit into
// HeaderSelection.names.
void Select(std::vector<std::string> names, bool showMissing)
{
    ReleaseHeaderNames();
    HeaderSelection.count = static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) HeaderSelection.names[i] = CopyHeaderName(names[i].c_str());
    HeaderSelection.showMissing = showMissing;
}

// The block as the plug-in builds it from HeaderSelection, with every display
// switch off.
int ShowHeaderBlock(const char* mailId)
{
    // The leading :: picks the function under test and not this helper of the same name. The count
    // comes from HeldHeaderNameCount and not straight from HeaderSelection.count.
    return ::ShowHeaderBlock(mailId, HeaderSelection.names, HeldHeaderNameCount(), HeaderSelection.showMissing,
                             DisplayOptions{}, IconvTextConverter, kNewYorkClock);
}

constexpr const char kHeader[] =
    "Received: from a by b\r\n"
    "\tfor <x@example.org>; Mon, 1 Jan 2024 10:00:00 +0900\r\n"
    "From: Alice <alice@example.org>\r\n"
    "Received: from c by d\r\n"
    "Subject: Hello\r\n"
    "  folded part\r\n"
    "Received: from e by f\r\n"
    "To: bob@example.org\r\n";

// The names are taken one after the other, and for each one the header is gone through from the
// top. That is why a name chosen twice gives its lines twice, and why the order of the block is
// that of the selection.
TEST(ShowHeaderBlock, BuildsTheChosenLinesInTheChosenOrder)
{
    // The block includes the empty line that closes it, so even an empty selection expects "\r\n".
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool showMissing;
        std::string block;
    };
    const Case cases[] = {
        {"selection order, not header order", {"Subject", "From"}, false,
         "Subject: Hello\r\nFrom: Alice <alice@example.org>\r\n\r\n"},
        {"every repeat, first lines only", {"Received"}, false,
         "Received: from a by b\r\nReceived: from c by d\r\nReceived: from e by f\r\n\r\n"},
        {"placeholder for a missing field", {"X-Mailer", "To"}, true,
         "X-Mailer: \r\nTo: bob@example.org\r\n\r\n"},
        {"missing field without placeholder", {"X-Mailer", "To"}, false, "To: bob@example.org\r\n\r\n"},
        {"case matters", {"subject"}, true, "subject: \r\n\r\n"},
        {"a name twice gives its lines twice", {"To", "To"}, false,
         "To: bob@example.org\r\nTo: bob@example.org\r\n\r\n"},
        {"empty selection", {}, true, "\r\n"},
    };
    for (const Case& c : cases) {
        // A new host for each row, so that the call count of 1 below is this row's own.
        FakeHost& host = InstallFakeHost();
        host.header = kHeader;
        Select(c.names, c.showMissing);
        EXPECT_EQ(ShowHeaderBlock("1"), 1) << c.what;
        EXPECT_EQ(host.setTextCalls, 1) << c.what;
        EXPECT_EQ(host.setTextMode, -2) << c.what;
        EXPECT_EQ(host.setText, c.block) << c.what;
        // The host must get a block that came from its own allocator, not memory of the plug-in's.
        EXPECT_TRUE(host.setTextWasHostBlock) << c.what;
    }
}

// The block grows once for each line appended and once for the end. The whole list of sizes is
// compared, so an extra, missing or reordered allocation fails. The last size is 23 for 22 bytes
// of text (9 + 11 + 2), as the one byte of the start is kept throughout.
TEST(ShowHeaderBlock, GrowsTheHostBlockToExactlyTheBytesNeeded)
{
    FakeHost& host = InstallFakeHost();
    host.header = "Subject: Hi\r\nFrom: a\r\n";
    Select({"From", "Missing"}, true);
    ShowHeaderBlock("1");
    // 1 to start, "From: a" + CRLF, "Missing" + ": " + CRLF, the closing CRLF.
    EXPECT_EQ(host.allocSizes, (std::vector<int>{1, 1 + 9, 10 + 11, 21 + 2}));
}

// A line matches when the text before its colon is the beginning of the chosen name. Before a
// leading colon that text is empty, and an empty text begins any name. So ": odd" is shown for
// "To" and again for "Cc", and as "Cc" has thereby matched, it gets no placeholder although
// showMissing is on.
TEST(ShowHeaderBlock, ALineStartingWithAColonIsAppendedForEveryName)
{
    FakeHost& host = InstallFakeHost();
    host.header = ": odd\r\nTo: t\r\n";
    Select({"To", "Cc"}, true);
    ShowHeaderBlock("1");
    EXPECT_EQ(host.setText, ": odd\r\nTo: t\r\n: odd\r\n\r\n");
}

// Lines "F<first>: v" up to "F<last>: v" (numbered from 1), each with CRLF.
std::string FillerLines(int first, int last)
{
    // Both ends are included, and a header that starts with FillerLines(1, n) has its next line at
    // n + 1. The number in a filler's name is its line number there, which is how the rows below
    // place a field on an exact line.
    std::string lines;
    for (int i = first; i <= last; ++i) lines += "F" + std::to_string(i) + ": v\r\n";
    return lines;
}

// Lines "To: <first>" up to "To: <last>", each with CRLF.
std::string ToLines(int first, int last)
{
    // The value numbers the matches, so an expected block shows which of them were kept, not just
    // how many.
    std::string lines;
    for (int i = first; i <= last; ++i) lines += "To: " + std::to_string(i) + "\r\n";
    return lines;
}

// The first 64 lines and those after them are handled apart, and no row may show where one ends
// and the other begins. Order, case, the prefix rule, placeholders and the limit of 64 lines for a
// name hold across that edge.
TEST(ShowHeaderBlock, SearchesEveryLineOfTheHeader)
{
    const DisplayOptions kPlain{};
    // By position: decode, unfold, ignoreCase. Only the second is on here, and only the third in
    // the next one.
    const DisplayOptions kUnfold{false, true, false, false};
    const DisplayOptions kIgnoreCase{false, false, true, false};
    std::string blankLines;
    // Odd numbers give a field and even ones an empty line, 32 of each. The row adds 32 more
    // fields, which makes From the 65th line with text but the 97th in all, so it lies past the
    // edge by either count.
    for (int i = 1; i <= 64; ++i) blankLines += i % 2 == 0 ? "\r\n" : "F" + std::to_string(i) + ": v\r\n";
    // In the row on a name's 65th match, "To" has its 64 lines on 65 to 128, "Cc" is on 129 and
    // "To: late" on 130. The late one must be dropped, and must not slip in among the lines of
    // "Cc". In the row with 64 lines for a name, 10 come from above the edge and 54 from below it.
    const BlockCase cases[] = {
        {"a field on line 65", FillerLines(1, 64) + "From: a\r\n", {"From"}, true, kPlain, "From: a\r\n\r\n"},
        {"a field on line 70, the old cut's own case", FillerLines(1, 69) + "Late: yes\r\n" + FillerLines(71, 80),
         {"Late"}, true, kPlain, "Late: yes\r\n\r\n"},
        {"a field on line 400,000", FillerLines(1, 399999) + "From: a", {"From", "F1"}, false, kPlain,
         "From: a\r\nF1: v\r\n\r\n"},
        {"empty lines among the first 64 do not count", blankLines + FillerLines(1, 32) + "From: a\r\n", {"From"},
         false, kPlain, "From: a\r\n\r\n"},
        {"repeats on both sides of line 64, in header order",
         "Received: 1\r\n" + FillerLines(2, 64) + "Received: 65\r\n" + FillerLines(66, 70) + "Received: 71\r\n",
         {"Received"}, false, kPlain, "Received: 1\r\nReceived: 65\r\nReceived: 71\r\n\r\n"},
        {"the placeholder only where a name matches nowhere", FillerLines(1, 70) + "To: t\r\n", {"To", "Cc"}, true,
         kPlain, "To: t\r\nCc: \r\n\r\n"},
        {"the prefix rule below line 64", FillerLines(1, 70) + "Sub: s\r\nSubject: t\r\n", {"Subject", "Sub"},
         false, kPlain, "Sub: s\r\nSubject: t\r\nSub: s\r\n\r\n"},
        {"case matters below line 64", FillerLines(1, 70) + "subject: s\r\n", {"Subject"}, true, kPlain,
         "Subject: \r\n\r\n"},
        {"... unless ignoring case", FillerLines(1, 70) + "subject: s\r\nSUBJ: t\r\n", {"Subject"}, true,
         kIgnoreCase, "subject: s\r\nSUBJ: t\r\n\r\n"},
        {"... a name in lower case against capitalised fields", FillerLines(1, 70) + "Cc: c\r\nReply-To: r\r\n",
         {"cc", "reply-to"}, true, kIgnoreCase, "Cc: c\r\nReply-To: r\r\n\r\n"},
        {"a name's 65th match below line 64 stays out of the next name's lines",
         FillerLines(1, 64) + ToLines(1, 64) + "Cc: c\r\nTo: late\r\n", {"To", "Cc"}, false, kPlain,
         ToLines(1, 64) + "Cc: c\r\n\r\n"},
        {"64 lines for a name, a few of them among the first 64",
         ToLines(1, 10) + FillerLines(11, 64) + ToLines(11, 70), {"To"}, false, kPlain, ToLines(1, 64) + "\r\n"},
        {"a continuation line below 64 is matched when not unfolded", FillerLines(1, 70) + "Subject: a\r\n\tb: c\r\n",
         {"\tb"}, true, kPlain, "\tb: c\r\n\r\n"},
        {"... and not when unfolded", FillerLines(1, 70) + "Subject: a\r\n\tb: c\r\n", {"\tb", "Subject"}, true,
         kUnfold, "\tb: \r\nSubject: a\tb: c\r\n\r\n"},
        {"a colon first below line 64 matches every name", FillerLines(1, 70) + ": odd\r\n", {"To", ""}, false, kPlain,
         ": odd\r\n: odd\r\n\r\n"},
        {"a field name of 64 bytes or more below line 64", FillerLines(1, 70) + std::string(70, 'n') + ": v\r\n",
         {std::string(70, 'n'), std::string(71, 'n'), std::string(69, 'n')}, false, kPlain,
         std::string(70, 'n') + ": v\r\n" + std::string(70, 'n') + ": v\r\n\r\n"},
        {"a line ending in a lone CR goes on to the CRLF", FillerLines(1, 70) + "To: a\rb\r\n", {"To"}, false, kPlain,
         "To: a\rb\r\n\r\n"},
    };
    ExpectBlocks(cases);
}

TEST(ShowHeaderBlock, ShowsAtMostSixtyFourLinesForOneName)
{
    // 400,000 lines of ":" match every name: each of 32 names gets the first
    // 64, and nothing more is looked at once all have them.
    std::string colons;
    // One line, the 101st, is ":x" and not ":". The others are all alike, so without it a block
    // made from the wrong 64 lines could look right.
    for (int i = 0; i < 400000; ++i) colons += i == 100 ? ":x\r\n" : ":\r\n";
    // Owns the texts that names points to. It has its full size from the start, because growing it
    // later would move the strings and leave the pointers dangling.
    std::vector<std::string> held(32);
    std::vector<const char*> names;
    for (int i = 0; i < 32; ++i) {
        held[i] = "Name" + std::to_string(i);
        names.push_back(held[i].c_str());
    }
    std::string perName;
    for (int i = 0; i < 64; ++i) perName += ":\r\n";
    // 32 names with 64 lines each, 2,048 lines in all. No placeholder is expected although
    // showMissing is on, as each name has matched.
    std::string expected;
    for (int i = 0; i < 32; ++i) expected += perName;
    for (bool ignoreCase : {false, true}) {
        FakeHost& host = InstallFakeHost();
        SetExactHeader(host, colons);
        ::ShowHeaderBlock("1", names.data(), 32, true, DisplayOptions{false, false, ignoreCase, false},
                          IconvTextConverter, kNewYorkClock);
        EXPECT_EQ(host.setText, expected + "\r\n") << ignoreCase;
    }
    // The 64 are counted over both sides of line 64.
    FakeHost& host = InstallFakeHost();
    std::string header;
    for (int i = 1; i <= 200; ++i) header += "To: " + std::to_string(i) + "\r\n";
    SetExactHeader(host, header);
    const char* to[] = {"To"};
    ::ShowHeaderBlock("1", to, 1, false, DisplayOptions{}, IconvTextConverter, kNewYorkClock);
    std::string first64;
    for (int i = 1; i <= 64; ++i) first64 += "To: " + std::to_string(i) + "\r\n";
    EXPECT_EQ(host.setText, first64 + "\r\n");
}

// The table of the lines past the 64th takes one allocation or more, the
// matches for them one: whichever fails, the block is the first 64 lines'.
int allocationsBeforeTheFailingOne = 0;
// Stands in for realloc and fails just once. With the counter at 1 the first call succeeds, the
// second returns null, and the counter then goes below zero, so later calls succeed again. As with
// the real realloc, a failed call leaves the old block alone, and it still belongs to the caller.
void* FailingReallocate(void* block, std::size_t size)
{
    return allocationsBeforeTheFailingOne-- == 0 ? nullptr : std::realloc(block, size);
}

TEST(ShowHeaderBlock, WithoutMemoryForTheWholeHeaderShowsTheFirstSixtyFourLines)
{
    const std::string header = "Subject: s\r\n" + FillerLines(2, 70) + "From: f\r\nSubject: t\r\n";
    // The table's second growth fails past its first few hundred lines.
    // A table cut there would still show a Subject on line 100.
    const std::string longer =
        "Subject: s\r\n" + FillerLines(2, 99) + "Subject: m\r\n" + FillerLines(101, 590) + "From: f\r\nSubject: t\r\n";
    const char* names[] = {"Subject", "From"};
    // The table's first growth, the matches, the table's second growth.
    for (int failing : {0, 1, 2}) {
        for (bool unfold : {false, true}) {
            FakeHost& host = InstallFakeHost();
            SetExactHeader(host, failing == 2 ? longer : header);
            // Cases 1 and 2 both fail the second allocation; the header makes the difference. In
            // the longer one the table has to grow again before the matches are stored, so the
            // second call is that growth.
            allocationsBeforeTheFailingOne = failing == 2 ? 1 : failing;
            // A global hook, set just before the call and put back right after it. The check
            // between the two is EXPECT, so a failure does not leave the function early with the
            // hook still in place.
            WholeHeaderReallocate = FailingReallocate;
            EXPECT_EQ(::ShowHeaderBlock("1", names, 2, true, DisplayOptions{false, unfold, false, false},
                                        IconvTextConverter, kNewYorkClock),
                      1);
            WholeHeaderReallocate = std::realloc;
            EXPECT_EQ(host.setText, "Subject: s\r\nFrom: \r\n\r\n") << failing << unfold;
        }
    }
}

// The type must be exactly "text/plain": other capitals or a parameter after it are enough to be
// turned down. A null header is turned down as well, even for the right type.
TEST(ShowHeaderBlock, DoesNothingUnlessTheMailIsPlainTextWithAHeader)
{
    struct Case {
        const char* what;
        const char* mimeType;
        bool headerIsNull;
    };
    const Case cases[] = {
        {"html", "text/html", false},
        {"capitals", "TEXT/PLAIN", false},
        {"parameters after the type", "text/plain; charset=x", false},
        {"empty type", "", false},
        {"null header", "text/plain", true},
    };
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        host.mimeType = c.mimeType;
        // Set in each row, so that the type or the null header is the only reason for showing
        // nothing.
        host.header = "Subject: Hi\r\n";
        host.headerIsNull = c.headerIsNull;
        Select({"Subject"}, true);
        EXPECT_EQ(ShowHeaderBlock("1"), 0) << c.what;
        EXPECT_EQ(host.setTextCalls, 0) << c.what;
        // The mail is turned down before memory is asked for, so there is no block to give back.
        EXPECT_TRUE(host.allocSizes.empty()) << c.what;
    }
}

// Two lines take four allocations: the start, "Subject: Hi", "From: a" and the closing CRLF. Each
// of them fails once, and in each case the result is 0 and the host gets no half-built block.
TEST(ShowHeaderBlock, AFailedAllocationHandsNothingToTheHost)
{
    for (int failing = 0; failing < 4; ++failing) {
        FakeHost& host = InstallFakeHost();
        host.header = "Subject: Hi\r\nFrom: a\r\n";
        host.failAllocationAt = failing;
        Select({"Subject", "From"}, false);
        EXPECT_EQ(ShowHeaderBlock("1"), 0) << failing;
        EXPECT_EQ(host.setTextCalls, 0) << failing;
    }
}

}  // namespace

namespace {

// The lengths 1 to 80 cover fields shorter than eight bytes, fields whose first and last eight
// bytes overlap or just meet, and the change at 64. The outcome must not depend on which of these
// ways a name is looked up.
TEST(ShowHeaderBlock, FieldNamesOfEveryLengthMatchByTheSameRule)
{
    // Names are looked up by their length and a hash of their first and last
    // eight bytes; those of 64 bytes or more are compared one by one. A
    // field name of each length around those edges, on a line of its own,
    // against the same name, a longer one and one that differs in one byte.
    for (std::size_t length = 1; length <= 80; ++length) {
        std::string field(length, 'a');
        // Steps of 7 through the 26 letters, giving a, h, o, v, c and so on, with no letter
        // repeated within 26 bytes. A comparison that is off by one byte therefore fails, as it
        // would not on a run of equal letters.
        for (std::size_t i = 0; i < length; ++i) field[i] = static_cast<char>('a' + (i * 7) % 26);
        std::string differing = field;
        // The field has small letters only, so "Z" differs at any length. From 17 bytes on, the
        // middle lies outside the first and last eight: at length 17 it is index 8, between 0 to 7
        // and 9 to 16. Length and hash are then the same, and only a full comparison can tell the
        // names apart.
        differing[length / 2] = 'Z';
        struct Case {
            std::string name;
            bool matches;
        };
        // The field may be the beginning of the chosen name, as with "-More", but not the other
        // way round, so the name that is one byte shorter does not match. At length 1 that name is
        // empty, which a field with a name does not match either.
        const Case cases[] = {
            {field, true},
            {field + "-More", true},
            {differing, false},
            {field.substr(0, length - 1), false},
        };
        // Among the first 64 lines, and past them, where the later lines'
        // own table takes over.
        for (const std::string& above : {std::string("Other: x\r\n"), FillerLines(1, 70)}) {
            for (const Case& c : cases) {
                FakeHost& host = InstallFakeHost();
                host.header = above + field + ": value\r\n";
                Select({c.name}, false);
                EXPECT_EQ(ShowHeaderBlock("1"), 1);
                // With showMissing off, a name that does not match leaves just the closing CRLF.
                EXPECT_EQ(host.setText, c.matches ? field + ": value\r\n\r\n" : "\r\n")
                    << "field of " << length << " bytes, name of " << c.name.size() << ", after "
                    << above.size() << " bytes";
            }
        }
    }
}

}  // namespace

namespace {

// What the hand-over hook saw, and whether the host had the block yet.
std::string blockSeen;
// The value -1 means that the hook has not run; 0 means that it ran before the host was called.
int setTextCallsWhenSeen = -1;
// The hook is given the block and nothing else, so it reaches the host through this pointer. It
// must be set before the call, as SeeBlock follows it without a check.
const FakeHost* hostSeeing = nullptr;
// Copies the bytes, because the view is only borrowed for the length of the call and the test
// reads them later.
void SeeBlock(std::string_view block)
{
    blockSeen.assign(block.data(), block.size());
    setTextCallsWhenSeen = hostSeeing->setTextCalls;
}

// The hook must see the very bytes the host gets, placeholder and closing CRLF included, and see
// them first.
TEST(ShowHeaderBlock, HandsTheBlockToTheHookBeforeTheHost)
{
    const char* names[] = {"Subject", "X-Mailer"};
    for (bool decode : {false, true}) {
        FakeHost& host = InstallFakeHost();
        hostSeeing = &host;
        host.header = "From: a\r\nSubject: Hi\r\n";
        // Both values are reset on each pass, or those of the pass without decode could stand in
        // for a hook that did not run with it.
        blockSeen.clear();
        setTextCallsWhenSeen = -1;
        // ASSERT here, since the comparisons below mean nothing when no block was shown.
        ASSERT_EQ(::ShowHeaderBlock("1", names, 2, true, DisplayOptions{decode, false, false, false}, IconvTextConverter,
                                    kNewYorkClock, SeeBlock),
                  1);
        EXPECT_EQ(blockSeen, "Subject: Hi\r\nX-Mailer: \r\n\r\n") << decode;
        EXPECT_EQ(host.setText, blockSeen) << decode;
        EXPECT_EQ(setTextCallsWhenSeen, 0) << "the hook runs while the block is still the plug-in's";
    }
    // Nothing shown, nothing seen.
    FakeHost& host = InstallFakeHost();
    // The pointer is moved to the new host even though no call is expected, so a hook that did run
    // would fail the last check and not read an earlier host.
    hostSeeing = &host;
    host.mimeType = "text/html";
    // A marker and not an empty text, so that a hook called with an empty block would be noticed
    // too.
    blockSeen = "unchanged";
    ::ShowHeaderBlock("1", names, 2, true, DisplayOptions{}, IconvTextConverter, kNewYorkClock, SeeBlock);
    EXPECT_EQ(blockSeen, "unchanged");
}

}  // namespace
