// Removing the quoted copy of a shown block from a composition, the blocks kept, and the sign line cut.
#include "text/reply/compose_cleanup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fake_host.h"

namespace {

using namespace std::string_view_literals;

// Blocks as the store holds them, newest first, copied as given (the store's
// own rules are tested below); freed when the holder goes.
struct HeldBlocks {
    // Value-initialised, so count and bytes start at zero before the constructor's body adds to
    // them.
    ShownBlocks shown{};
    // Fills the store directly and applies none of RememberShownBlock's rules. That lets a row
    // hold a block the store would refuse, such as the empty block "\r\n".
    HeldBlocks(std::initializer_list<std::string_view> newestFirst)
    {
        // Blocks are appended in the order given, so the first of the list lands at index 0, the
        // place of the newest block in the store.
        for (std::string_view block : newestFirst) {
            // Taken from malloc, the allocator the store uses by default, because
            // ReleaseShownBlocks frees these copies as it does the store's own. No NUL is written
            // after the bytes: size alone tells where a block ends.
            char* copy = static_cast<char*>(std::malloc(block.size() + 1));
            block.copy(copy, block.size());
            shown.blocks[shown.count++] = ShownBlock{copy, block.size()};
            // Kept equal to the sum of the sizes, as RememberShownBlock keeps it.
            shown.bytes += block.size();
        }
    }
    // A copy would hold the same block pointers, and both destructors would free them.
    HeldBlocks(const HeldBlocks&) = delete;
    HeldBlocks& operator=(const HeldBlocks&) = delete;
    ~HeldBlocks() { ReleaseShownBlocks(shown); }
};

// Runs the removal over text alone and gives back what was written to the output. The blocks stay
// with the caller.
std::string Strip(std::string_view text, const ShownBlocks& shown)
{
    InstallFakeHost();
    HostText out;
    // Removal can only shorten the text, so its own length and one byte for the closing NUL are
    // room enough.
    EXPECT_EQ(StartHostTextWithCapacity(out, static_cast<int>(text.size()) + 1), 0);
    // A view cut out of a longer text: nothing past its end may count.
    const std::string longer = std::string(text) + "> \r\n> Subject: Hi\r\n";
    // The bytes after the view would complete a copy. In the row without a closing line the text
    // ends after "> Subject: Hi\r\n", and the next bytes in memory are "> \r\n", just what kHi
    // still needs. Code that reads past the view removes the copy there and fails the row.
    StripQuotedHeaderBlock(std::string_view(longer.data(), text.size()), shown, out);
    EXPECT_EQ(out.data[out.length], '\0');
    // Built from the length and not up to the first NUL, since one row has a NUL in the body that
    // must come through.
    return std::string(out.data, static_cast<std::size_t>(out.length));
}

// The empty line at the end is part of the block, so a quoted copy of it is three lines long: two
// fields and a closing line of the mark alone.
constexpr const char kHi[] = "From: Alice\r\nSubject: Hi\r\n\r\n";

// A copy counts when it matches a shown block line by line, each line behind the same mark, with
// the closing line there too. Lines that merely look like header fields stay, since they may be
// the writer's or the quoted mail's own words.
TEST(StripQuotedHeaderBlock, RemovesOnlyTheQuotedCopyOfAShownBlock)
{
    // The decoded Subject "明日の会議" in code page 932.
    constexpr const char kJapaneseSubject[] = "Subject: \x96\xbe\x93\xfa\x82\xcc\x89\xef\x8b\x63\r\n\r\n";
    // The texts are views with a length of their own, so the row with a NUL, written with the sv
    // suffix, keeps the bytes after it.
    struct Case {
        const char* what;
        std::initializer_list<std::string_view> blocks;  // newest first
        std::string_view text;
        std::string_view stripped;
    };
    // A mark is at most eight bytes: two spaces, four > and two spaces make eight and count, a
    // fifth > makes nine and does not. Spaces alone or a letter are no mark. Spaces and tabs at a
    // line's end are ignored on both sides, so "> Cc: \t" matches "Cc: ". The line above a copy
    // must not carry the same mark: after "> earlier" the copy stays, after "| note" it goes. With
    // several blocks the newest that has a copy decides, and one copy is removed.
    const Case cases[] = {
        {"a reply", {kHi}, "Alice wrote:\r\n> From: Alice\r\n> Subject: Hi\r\n> \r\n> Hello\r\n",
         "Alice wrote:\r\n> Hello\r\n"},
        // A mail without the chosen X-Mailer got the empty block.
        {"an order mail after an empty block: every line stays", {"\r\n"},
         "Shop wrote:\r\n> \r\n> Order: 12345\r\n> Total: 5,000 yen\r\n> Delivery: 24 December\r\n",
         "Shop wrote:\r\n> \r\n> Order: 12345\r\n> Total: 5,000 yen\r\n> Delivery: 24 December\r\n"},
        {"a patch mail whose body starts with From: it stays", {"Subject: [PATCH] fix\r\nFrom: Dev <d@x>\r\n\r\n"},
         "Dev wrote:\r\n> Subject: [PATCH] fix\r\n> From: Dev <d@x>\r\n> \r\n> From: Author <a@x>\r\n> \r\n> Fix.\r\n",
         "Dev wrote:\r\n> From: Author <a@x>\r\n> \r\n> Fix.\r\n"},
        {"header-like lines of a selection-only quote: no copy, all stay", {kHi},
         "> Order: 1\r\n> Re: lunch\r\n> \r\n> Total: 2\r\n", "> Order: 1\r\n> Re: lunch\r\n> \r\n> Total: 2\r\n"},
        {"no block shown: everything stays", {}, "> From: Alice\r\n> Subject: Hi\r\n> \r\n",
         "> From: Alice\r\n> Subject: Hi\r\n> \r\n"},
        {"a digit in the name", {"X-MS-Exchange-AntiSpam-MessageData-0: abc\r\n\r\n"},
         "> X-MS-Exchange-AntiSpam-MessageData-0: abc\r\n> \r\n> body\r\n", "> body\r\n"},
        {"an empty value, the placeholder and the closing line trimmed", {"Subject: Hi\r\nX-Mailer: \r\nCc: \r\n\r\n"},
         "> Subject: Hi\r\n> X-Mailer:\r\n> Cc: \t\r\n>\r\n> body\r\n", "> body\r\n"},
        {"a decoded Japanese Subject", {kJapaneseSubject}, "> " "Subject: \x96\xbe\x93\xfa\x82\xcc\x89\xef\x8b\x63"
         "\r\n> \r\n> body\r\n", "> body\r\n"},
        // "(2026/12/22 午前 2:00)" after the Date.
        {"a Date with the reader's own time",
         {"Date: Mon, 21 Dec 2026 09:00:00 -0800 (2026/12/22 \x8c\xdf\x91\x4f 2:00)\r\n\r\n"},
         "> Date: Mon, 21 Dec 2026 09:00:00 -0800 (2026/12/22 \x8c\xdf\x91\x4f 2:00)\r\n> \r\n> b\r\n", "> b\r\n"},
        // "他27件" after a shortened To.
        {"a shortened address list", {"To: a@x, b@x, c@x \x91\xbc" "27\x8c\x8f\r\n\r\n"},
         "> To: a@x, b@x, c@x \x91\xbc" "27\x8c\x8f\r\n> \r\n> b\r\n", "> b\r\n"},
        {"the mark > alone", {kHi}, "A:\r\n>From: Alice\r\n>Subject: Hi\r\n>\r\n>b\r\n", "A:\r\n>b\r\n"},
        {"the mark | ", {kHi}, "| From: Alice\r\n| Subject: Hi\r\n|\r\n| b\r\n", "| b\r\n"},
        {"the mark >> ", {kHi}, ">> From: Alice\r\n>> Subject: Hi\r\n>> \r\n", ""},
        // "＞" in code page 932.
        {"a full-width mark", {kHi}, "\x81\x84" "From: Alice\r\n\x81\x84" "Subject: Hi\r\n\x81\x84\r\nb\r\n", "b\r\n"},
        {"eight bytes of mark", {kHi}, "  >>>>  From: Alice\r\n  >>>>  Subject: Hi\r\n  >>>>\r\n", ""},
        {"nine bytes are no mark", {kHi}, "  >>>>>  From: Alice\r\n  >>>>>  Subject: Hi\r\n  >>>>>\r\n",
         "  >>>>>  From: Alice\r\n  >>>>>  Subject: Hi\r\n  >>>>>\r\n"},
        {"spaces alone are no mark", {kHi}, "  From: Alice\r\n  Subject: Hi\r\n\r\n",
         "  From: Alice\r\n  Subject: Hi\r\n\r\n"},
        {"a letter is no mark", {kHi}, "x From: Alice\r\nx Subject: Hi\r\nx\r\n", "x From: Alice\r\nx Subject: Hi\r\nx\r\n"},
        {"an earlier line with the mark: not the top of the quote", {kHi},
         "> earlier\r\n> From: Alice\r\n> Subject: Hi\r\n> \r\n", "> earlier\r\n> From: Alice\r\n> Subject: Hi\r\n> \r\n"},
        {"an earlier line with another mark", {kHi}, "| note\r\n> From: Alice\r\n> Subject: Hi\r\n> \r\n> b\r\n",
         "| note\r\n> b\r\n"},
        {"the copy twice: only the first goes", {kHi},
         "> From: Alice\r\n> Subject: Hi\r\n> \r\n> From: Alice\r\n> Subject: Hi\r\n> \r\n",
         "> From: Alice\r\n> Subject: Hi\r\n> \r\n"},
        {"a line of the copy differs", {kHi}, "> From: Alice\r\n> Subject: Ho\r\n> \r\n",
         "> From: Alice\r\n> Subject: Ho\r\n> \r\n"},
        {"a line of the copy behind another mark", {kHi}, "> From: Alice\r\n| Subject: Hi\r\n> \r\n",
         "> From: Alice\r\n| Subject: Hi\r\n> \r\n"},
        {"the closing line missing at the end", {kHi}, "> From: Alice\r\n> Subject: Hi\r\n",
         "> From: Alice\r\n> Subject: Hi\r\n"},
        {"the closing line ends the text without CRLF", {kHi}, "top\r\n> From: Alice\r\n> Subject: Hi\r\n>",
         "top\r\n"},
        {"a body line after the copy stays", {kHi}, "> From: Alice\r\n> Subject: Hi\r\n> \r\n> Subject: Hi\r\n",
         "> Subject: Hi\r\n"},
        {"trailing spaces on either side", {"From: Alice  \r\nSubject: Hi\r\n\r\n"},
         "> From: Alice\r\n> Subject: Hi \t \r\n> \r\nb", "b"},
        {"a bare LF is no line end", {kHi}, "> From: Alice\n> Subject: Hi\r\n> \r\n",
         "> From: Alice\n> Subject: Hi\r\n> \r\n"},
        {"the newest block that has a copy wins", {"Subject: B\r\n\r\n", "Subject: A\r\n\r\n"},
         "> Subject: A\r\n> \r\n| Subject: B\r\n|\r\n", "> Subject: A\r\n> \r\n"},
        {"an older block's copy when the newer has none", {"Subject: B\r\n\r\n", "Subject: A\r\n\r\n"},
         "> Subject: A\r\n> \r\n> b\r\n", "> b\r\n"},
        {"the newest block's copy at the top wins over an older one's below it",
         {"Subject: B\r\n\r\n", "Subject: A\r\n\r\n"}, "| Subject: B\r\n|\r\n> Subject: A\r\n> \r\n",
         "> Subject: A\r\n> \r\n"},
        {"a NUL is a byte like another", {kHi}, "> From: Alice\r\n> Subject: Hi\r\n> \r\n> a\0b\r\n"sv, "> a\0b\r\n"sv},
        {"empty text", {kHi}, "", ""},
    };
    for (const Case& c : cases) {
        // Held for one row and freed at its end, so no row can match a block from the row before.
        const HeldBlocks held(c.blocks);
        EXPECT_EQ(Strip(c.text, held.shown), c.stripped) << c.what;
    }
}

// The copy a block's line ends with a CRLF each.
std::string QuotedCopy(std::string_view block)
{
    std::string quoted;
    // Each line of block, the last included, must end with CRLF. Without one the search finds
    // nothing and the position computed from it is wrong.
    for (std::size_t at = 0; at < block.size();) {
        const std::size_t end = block.find("\r\n", at) + 2;
        // The piece includes its CRLF, so the closing empty line comes out as "> \r\n", the mark
        // and nothing else.
        quoted += "> " + std::string(block.substr(at, end - at));
        at = end;
    }
    return quoted;
}

// The number makes each block different, so the store does not take one for a repeat of another
// and hold it once.
std::string NumberedBlock(int i)
{
    return "Subject: mail " + std::to_string(i) + "\r\nFrom: a@x\r\n\r\n";
}

// What the store still holds is seen from outside: a reply quoting block 0 loses the copy while
// that block is remembered, and comes back whole once it is dropped.
TEST(RememberShownBlock, KeepsTheSixteenNewestWithinOneMebibyte)
{
    struct Case {
        const char* what;
        int shownBefore;  // blocks shown after the quoted one
        bool removed;
    };
    // Block 0 is shown first and the others after it. With 15 more there are 16 and block 0 is the
    // oldest still held; the 16th more makes 17 and pushes it out.
    const Case cases[] = {
        {"the newest", 0, true},
        {"the sixteenth newest", 15, true},
        {"the seventeenth newest", 16, false},
    };
    for (const Case& c : cases) {
        ShownBlocks shown{};
        RememberShownBlock(shown, NumberedBlock(0));
        for (int i = 1; i <= c.shownBefore; ++i) RememberShownBlock(shown, NumberedBlock(i));
        EXPECT_LE(shown.count, kMaxShownBlocks) << c.what;
        const std::string reply = QuotedCopy(NumberedBlock(0)) + "> body\r\n";
        EXPECT_EQ(Strip(reply, shown), c.removed ? "> body\r\n" : reply) << c.what;
        // This store is not in a HeldBlocks, so its blocks have to be released by hand before the
        // next row starts a new one.
        ReleaseShownBlocks(shown);
    }
}

TEST(RememberShownBlock, SizesCountsAndRepeats)
{
    // A block of exactly size bytes: a Subject, then the closing line.
    const auto sized = [](std::size_t size, char fill) {
        // The 13 bytes besides the fill are "Subject: " with 9 and two CRLFs with 4, so size must
        // be at least 13. A size of 20 gives 7 fill characters.
        return "Subject: " + std::string(size - 13, fill) + "\r\n\r\n";
    };
    ShownBlocks shown{};
    RememberShownBlock(shown, sized(kShownBlocksBytes + 1, 'a'));
    EXPECT_EQ(shown.count, 0) << "a block over 1 MiB is not remembered";
    RememberShownBlock(shown, sized(kShownBlocksBytes, 'b'));
    EXPECT_EQ(shown.count, 1) << "one of 1 MiB is";
    // The block of b's fills the limit on its own. These 30 bytes more do not fit beside it, so
    // the older block goes and the new one stays.
    RememberShownBlock(shown, NumberedBlock(1));
    EXPECT_EQ(shown.count, 1) << "the oldest goes to keep 1 MiB in all";
    EXPECT_EQ(shown.bytes, NumberedBlock(1).size());
    RememberShownBlock(shown, NumberedBlock(2));
    // Block 1 is held already, behind block 2. Showing it again moves it to the front and leaves
    // the count at two.
    RememberShownBlock(shown, NumberedBlock(1));
    EXPECT_EQ(shown.count, 2) << "a block shown again is held once";
    EXPECT_EQ(std::string_view(shown.blocks[0].bytes, shown.blocks[0].size), NumberedBlock(1)) << "and is newest";
    RememberShownBlock(shown, "\r\n");
    // A first line of nothing but spaces counts as empty, like the bare CRLF above.
    RememberShownBlock(shown, "  \r\nSubject: x\r\n\r\n");
    EXPECT_EQ(shown.count, 2) << "a block that starts with an empty line is not remembered";
    // The length is given because a string made from the literal alone would end at the NUL. It is
    // 14 bytes of block, the NUL and 4 bytes of tail, 19 in all. The 14 are what the store keeps.
    RememberShownBlock(shown, std::string("Subject: x\r\n\r\n\0tail", 19));
    EXPECT_EQ(std::string_view(shown.blocks[0].bytes, shown.blocks[0].size), "Subject: x\r\n\r\n")
        << "the host reads a block up to its NUL";
    ReleaseShownBlocks(shown);
    // Releasing also sets the counters back, so the store reads as empty afterwards.
    EXPECT_EQ(shown.count, 0);
    EXPECT_EQ(shown.bytes, 0u);
}

// The limit is on the sum of the blocks held, and a new block may push out more than one old block
// to get under it.
TEST(RememberShownBlock, KeepsOneMebibyteInAllDroppingAsManyOldBlocksAsNeeded)
{
    // A block of exactly size bytes, its Subject made of fill.
    const auto sized = [](std::size_t size, char fill) {
        return "Subject: " + std::string(size - 13, fill) + "\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::vector<std::size_t> sizes;  // shown in this order
        int kept;                        // the newest this many stay
    };
    // In the row of four blocks the first three make 900,000 bytes, and 500,000 more make
    // 1,400,000. Dropping one leaves 1,100,000, still over 1,048,576, so a second goes and 800,000
    // bytes in two blocks stay. A sum of exactly 1,048,576 is within the limit, one byte more is
    // not.
    const Case cases[] = {
        {"a block just over a million bytes", {1000001}, 1},
        {"a block of 1,048,576 bytes", {1048576}, 1},
        {"a block of 1,048,577 bytes", {1048577}, 0},
        {"two blocks of exactly 1 MiB in all", {524288, 524288}, 2},
        {"two blocks one byte over 1 MiB", {524288, 524289}, 1},
        {"two old blocks go for a third", {300000, 300000, 300000, 500000}, 2},
        {"three old blocks go for one of 1 MiB", {100, 200, 300, 1048576}, 1},
    };
    for (const Case& c : cases) {
        ShownBlocks shown{};
        std::vector<std::string> blocks;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            // The fill letter goes up with the position. Two blocks of 524,288 bytes with the same
            // fill would be equal, and the store would hold them once.
            blocks.push_back(sized(c.sizes[i], static_cast<char>('a' + i)));
            RememberShownBlock(shown, blocks.back());
        }
        // Has to stop the test on a wrong count, because the loop below reads as many entries as
        // the row expects.
        ASSERT_EQ(shown.count, c.kept) << c.what;
        std::size_t bytes = 0;
        for (int i = 0; i < c.kept; ++i) {
            // The store is newest first and the vector oldest first, so the index runs backwards:
            // of four blocks, entry 0 is compared with blocks[3] and entry 1 with blocks[2].
            const std::string& expected = blocks[blocks.size() - 1 - static_cast<std::size_t>(i)];
            // Compared inside EXPECT_TRUE so that a failure does not print up to a mebibyte of
            // text.
            EXPECT_TRUE(std::string_view(shown.blocks[i].bytes, shown.blocks[i].size) == expected) << c.what << " " << i;
            bytes += expected.size();
        }
        EXPECT_EQ(shown.bytes, bytes) << c.what;
        // The limit is written out as a number and not taken from kShownBlocksBytes, so a change
        // of that constant shows up here.
        EXPECT_LE(shown.bytes, std::size_t{1048576}) << c.what;
        ReleaseShownBlocks(shown);
    }
}

// Takes and returns what std::malloc does, so it can stand in its place in ShownBlockAllocator.
void* NoMemory(std::size_t)
{
    return nullptr;
}

TEST(RememberShownBlock, WithoutMemoryTheBlockIsNotRemembered)
{
    ShownBlocks shown{};
    RememberShownBlock(shown, NumberedBlock(1));
    // The allocator is shared by the whole program. It is put back right after the one call that
    // must fail, ahead of the ASSERT, which could leave the test early and let later tests run
    // without memory.
    ShownBlockAllocator = NoMemory;
    RememberShownBlock(shown, NumberedBlock(2));
    ShownBlockAllocator = std::malloc;
    ASSERT_EQ(shown.count, 1);
    // The failed call must also leave what was held before as it was.
    EXPECT_EQ(std::string_view(shown.blocks[0].bytes, shown.blocks[0].size), NumberedBlock(1));
    const std::string reply = QuotedCopy(NumberedBlock(2)) + "> body\r\n";
    // Block 2 was shown but could not be kept, so its quoted copy is treated as ordinary text and
    // stays.
    EXPECT_EQ(Strip(reply, shown), reply);
    ReleaseShownBlocks(shown);
}

// The number counts only when a comma follows on the same line and the field stands in a header
// closed by an empty line. Otherwise the answer is -1, the same as for no field.
TEST(ReadSignLineCount, FirstNumberOfTheFieldInTheHeaderBlock)
{
    struct Case {
        const char* what;
        const char* source;
        int count;
    };
    // A field with a comma but no digits gives 0, not -1. Numbers too large for an int stop at its
    // limits. The lowest one is written as -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus is applied.
    const Case cases[] = {
        {"value then comma", "From: a\r\nX-Becky-Sign: 3, sig\r\n\r\nbody", 3},
        {"zero", "X-Becky-Sign: 0,x\r\n\r\n", 0},
        {"no comma", "X-Becky-Sign: 3\r\n\r\n", -1},
        {"comma only on a later line", "X-Becky-Sign: 3\r\nTo: a, b\r\n\r\n", -1},
        {"last line of the header block", "From: a\r\nX-Becky-Sign: 12,\r\n\r\nbody", 12},
        {"no field", "From: a\r\n\r\nX-Becky-Sign: 3,\r\n", -1},
        {"no end of header", "X-Becky-Sign: 3,\r\n", -1},
        {"spaces and a sign", "X-Becky-Sign:  -4,\r\n\r\n", -4},
        {"clamped high", "X-Becky-Sign: 99999999999999999999,\r\n\r\n", 2147483647},
        {"clamped low", "X-Becky-Sign: -99999999999999999999,\r\n\r\n", -2147483647 - 1},
        {"no digits", "X-Becky-Sign: x,\r\n\r\n", 0},
        // A line shorter than name, colon and space holds no number; the
        // reading never runs past the field's end into what follows.
        {"no space after the colon", "X-Becky-Sign:3,\r\n\r\n7", 0},
        {"no colon at all", "X-Becky-Sign,\r\n\r\n12345", 0},
        {"case matters", "x-becky-sign: 3,\r\n\r\n", -1},
    };
    for (const Case& c : cases) {
        // A copy, because data() of a non-const string gives a pointer to writable characters and
        // a literal does not.
        std::string source = c.source;
        EXPECT_EQ(ReadSignLineCount(source.data()), c.count) << c.what;
    }
    // A null source gives the same answer as a source without the field.
    EXPECT_EQ(ReadSignLineCount(nullptr), -1);
}

// The text is cut in place and the new length returned. A count of zero or less cuts nothing, so
// the -1 of ReadSignLineCount can be passed on as it is.
TEST(CutTextToLines, KeepsTheFirstLinesWithTheirLineEnds)
{
    struct Case {
        const char* text;
        int lines;
        const char* kept;
    };
    // The cut falls right after the n-th CRLF, which stays. With three lines asked of
    // "1\r\n2\r\n3" there are two CRLFs, so the text is left whole, its last line without an end.
    const Case cases[] = {
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", 3, "1\r\n2\r\n3\r\n"},
        {"1\r\n2\r\n3\r\n", 3, "1\r\n2\r\n3\r\n"},
        {"1\r\n2\r\n3", 3, "1\r\n2\r\n3"},  // fewer CRLFs: whole
        {"1\r\n2\r\n", 0, "1\r\n2\r\n"},
        {"1\r\n2\r\n", -1, "1\r\n2\r\n"},
    };
    for (const Case& c : cases) {
        // The cut writes into the text, so each row works on its own copy and not on the literal.
        std::string text = c.text;
        const int length = CutTextToLines(text.data(), c.lines);
        EXPECT_STREQ(text.c_str(), c.kept) << c.text << " / " << c.lines;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.kept)));
    }
}

TEST(CutTextToLines, FindsTheEndAndTheLineEndsOfALongText)
{
    // A long text is read in pieces of 16 KiB: a CRLF or the end may fall on
    // a piece's edge, and the n-th CRLF in any piece.
    constexpr std::size_t kPiece = 16 * 1024;
    struct Case {
        const char* what;
        std::size_t crAt;  // where "\r\n" stands in a text of 'a'
        std::size_t size;
        int lines;
        int length;  // after the cut
    };
    // In the first row the CR is the last byte of the first piece and the LF the first byte of the
    // second, so the text kept is 16383 + 2 = 16385 bytes. In the last row the text fills one
    // piece exactly and its closing NUL is the first byte of the next.
    const Case cases[] = {
        {"the CRLF across the first edge", kPiece - 1, 3 * kPiece, 1, static_cast<int>(kPiece + 1)},
        {"the CRLF right after the edge", kPiece, 3 * kPiece, 1, static_cast<int>(kPiece + 2)},
        {"the CRLF in the third piece", 2 * kPiece + 7, 3 * kPiece, 1, static_cast<int>(2 * kPiece + 9)},
        {"one line too few", kPiece + 5, 3 * kPiece, 2, static_cast<int>(3 * kPiece)},
        {"the end on the edge", kPiece - 2, kPiece, 2, static_cast<int>(kPiece)},
    };
    for (const Case& c : cases) {
        std::string text(c.size, 'a');
        // Replaces two of the a's, so the size stays what the row says and this is the one CRLF in
        // the text.
        text.replace(c.crAt, 2, "\r\n");
        EXPECT_EQ(CutTextToLines(text.data(), c.lines), c.length) << c.what;
        // The returned length has to agree with where the NUL now stands.
        EXPECT_EQ(std::strlen(text.c_str()), static_cast<std::size_t>(c.length)) << c.what;
    }
}

// Six lines, of which the second to fourth are the copy. The sign counts of the tests below are
// measured against this.
constexpr const char kReply[] =
    "Alice wrote:\r\n> Subject: Hi\r\n> From: Alice\r\n> \r\n> Hello\r\n> Bye\r\n";
// The block the viewer showed for the mail kReply quotes.
constexpr const char kReplyBlock[] = "Subject: Hi\r\nFrom: Alice\r\n\r\n";

// Modes 5 and 6 with a plain text are cleaned and handed back. Any other row must leave the
// composition alone and return 0.
TEST(CleanComposition, RepliesAndForwardsLoseTheQuotedBlock)
{
    struct Case {
        const char* what;
        int mode;
        const char* mimeType;
        const char* source;
        bool handedBack;
        const char* text;
    };
    // The third row fixes the order of the two steps. Five lines are kept first, which drops ">
    // Bye", and then the three lines of the copy go. Done the other way round, three lines would
    // be left after the removal, a cut to five would do nothing, and "> Bye" would stay.
    const Case cases[] = {
        {"reply", 5, "text/plain", "From: a\r\n\r\n", true, "Alice wrote:\r\n> Hello\r\n> Bye\r\n"},
        {"forward", 6, "text/plain", "From: a\r\n\r\n", true, "Alice wrote:\r\n> Hello\r\n> Bye\r\n"},
        {"cut to the sign's five lines first", 5, "text/plain", "X-Becky-Sign: 5, s\r\n\r\n", true,
         "Alice wrote:\r\n> Hello\r\n"},
        {"html", 5, "text/html", "", false, nullptr},
        {"mode 4", 4, "text/plain", "", false, nullptr},
        {"mode 7", 7, "text/plain", "", false, nullptr},
    };
    // The matching block lies between two others, so the search has to go on past a newest block
    // that has no copy in the text.
    const HeldBlocks held{"Subject: other\r\n\r\n", kReplyBlock, "From: x\r\n\r\n"};
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        host.compText = kReply;
        host.compSource = c.source;
        host.mimeType = c.mimeType;
        // Any address that can be recognised again will do as a window. It is compared below with
        // the one the text was set on.
        const HostWindow window = &host;
        EXPECT_EQ(CleanComposition(window, c.mode, held.shown), c.handedBack ? 1 : 0) << c.what;
        EXPECT_EQ(host.compSetTextCalls, c.handedBack ? 1 : 0) << c.what;
        // Has to come before the comparisons: rows that hand nothing back have a null text, which
        // must not be compared with a string.
        if (!c.handedBack) continue;
        EXPECT_EQ(host.compSetText, c.text) << c.what;
        EXPECT_EQ(host.compSetTextMode, 0) << c.what;
        EXPECT_EQ(host.compSetTextWindow, window) << c.what;
        EXPECT_TRUE(host.compSetTextWasHostBlock) << c.what;
    }
}

// Having nothing to remove is no reason to skip the call: the cut text is still set and 1
// returned.
TEST(CleanComposition, WithoutAShownBlockTheTextComesBackAsItStandsAfterTheCut)
{
    const HeldBlocks none{};
    // Differs from the quoted lines in one letter, Ho for Hi, so the store is not empty but has no
    // copy in the text.
    const HeldBlocks other{"Subject: Ho\r\nFrom: Alice\r\n\r\n"};
    for (const ShownBlocks* shown : {&none.shown, &other.shown}) {
        FakeHost& host = InstallFakeHost();
        host.compText = kReply;
        host.compSource = "X-Becky-Sign: 5, s\r\n\r\n";
        EXPECT_EQ(CleanComposition(nullptr, 5, *shown), 1);
        EXPECT_EQ(host.compSetText, "Alice wrote:\r\n> Subject: Hi\r\n> From: Alice\r\n> \r\n> Hello\r\n");
        // One allocation, sized after the cut: the five lines kept are 57 bytes and the NUL makes
        // 58. The sixth line is not counted.
        EXPECT_EQ(host.allocSizes, std::vector<int>{static_cast<int>(host.compSetText.size()) + 1});
    }
}

TEST(CleanComposition, OtherModesDoNotEvenAskForTheText)
{
    const HeldBlocks held{kReplyBlock};
    // The modes on both sides of 5 and 6 are here, with a negative and a large one.
    for (int mode : {0, 1, 2, 3, 4, 7, 100, -1}) {
        FakeHost& host = InstallFakeHost();
        host.compText = kReply;
        CleanComposition(nullptr, mode, held.shown);
        // Asking for the text is itself what must not happen, so the calls are counted rather than
        // the result looked at.
        EXPECT_EQ(host.compGetTextCalls, 0) << mode;
    }
}

TEST(CleanComposition, MissingTextsAndAFailedAllocationSetNothing)
{
    struct Case {
        const char* what;
        bool textIsNull;
        bool sourceIsNull;
        bool allocationFails;
        int handedBack;
    };
    // A null source leaves the text uncut but does not stop the removal. Without a text, or
    // without memory for the new one, the composition stays as it is.
    const Case cases[] = {
        {"no text", true, false, false, 0},
        {"no source counts as no sign field", false, true, false, 1},
        {"allocation fails", false, false, true, 0},
    };
    // The block does have a copy in kReply, so a row that hands nothing back does so for its own
    // reason and not for want of a match.
    const HeldBlocks held{kReplyBlock};
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        host.compText = kReply;
        host.compTextIsNull = c.textIsNull;
        host.compSource = "X-Becky-Sign: 2,\r\n\r\n";
        host.compSourceIsNull = c.sourceIsNull;
        // Counted from 0, so this is the first allocation after the host was installed.
        if (c.allocationFails) host.failAllocationAt = 0;
        EXPECT_EQ(CleanComposition(nullptr, 5, held.shown), c.handedBack) << c.what;
        // The same number serves for both checks: 1 is returned exactly when the text was set
        // once.
        EXPECT_EQ(host.compSetTextCalls, c.handedBack) << c.what;
    }
}

}  // namespace

TEST(CleanComposition, FindsTheQuotedCopyAndTheCutAcrossThePiecesOfALongText)
{
    // The reply is read in pieces of 16 KiB: the colon of the copy's first
    // line may stand at a piece's edge, its line start in the piece before,
    // and the cut may fall ahead of the copy.
    constexpr std::size_t kPiece = 16 * 1024;
    // The copy and the body are kept apart so that the expected text can be put together without
    // the copy.
    constexpr std::string_view kRun = "> Subject: x\r\n> \r\n";
    constexpr std::string_view kBody = "> body\r\n";
    struct Case {
        const char* what;
        std::size_t colonAt;  // where the copy's first ": " stands
        int signLines;        // 0: no X-Becky-Sign field
        bool bodyStays;       // else the reply is cut before the body
    };
    // Two lines stand ahead of the copy and the copy is two lines itself. A cut to 2 therefore
    // ends right before it, and a cut to 4 right after it, where it is then removed. Both leave
    // just the lines ahead.
    const Case cases[] = {
        {"the colon ends a piece", kPiece - 1, 0, true},
        {"the colon starts a piece", kPiece, 0, true},
        {"the name starts in the piece before", kPiece + 3, 0, true},
        {"deep in the second piece", 2 * kPiece + 100, 0, true},
        {"cut right before the run", kPiece + 3, 2, false},
        {"cut right after the run", kPiece + 3, 4, false},
    };
    const HeldBlocks held{"Subject: x\r\n\r\n"};
    for (const Case& c : cases) {
        // "A wrote:", one long line (not quoted: the copy is the quote's
        // top), the copy, the body.
        const std::size_t runAt = c.colonAt - std::string_view("> Subject").size();
        // The 12 bytes taken off are "A wrote:\r\n" with 10 and the long line's CRLF with 2. With
        // the colon at 16384 the copy starts 9 bytes earlier, at 16375, and the long line has
        // 16363 y's.
        const std::string before = "A wrote:\r\n" + std::string(runAt - 12, 'y') + "\r\n";
        FakeHost& host = InstallFakeHost();
        host.compText = before + std::string(kRun) + std::string(kBody);
        // Without a sign field the source is an empty header, so nothing is cut.
        host.compSource = c.signLines > 0 ? "X-Becky-Sign: " + std::to_string(c.signLines) + ", s\r\n\r\n" : "\r\n\r\n";
        EXPECT_EQ(CleanComposition(nullptr, 5, held.shown), 1) << c.what;
        // Compared as a whole: the texts are too long to print.
        EXPECT_TRUE(host.compSetText == before + std::string(c.bodyStays ? kBody : "")) << c.what;
    }
}

TEST(CleanComposition, ACopyInTheFirstPieceOfALongTextIsTheAnswerOnlyWhenWhole)
{
    // The first 16 KiB piece is searched on its own first: a copy wholly in it
    // stands, one that reaches the piece's end may go on past it.
    constexpr std::size_t kPiece = 16 * 1024;
    // The two blocks differ in one letter, so the second row is decided by the older block after
    // the newest has failed to match.
    const HeldBlocks held{"Subject: x\r\n\r\n", "Subject: y\r\n\r\n"};
    struct Case {
        const char* what;
        const char* copy;
        bool endsThePiece;  // an unquoted line ahead makes the copy end at the piece's end
        bool removed;
    };
    // In the last row the text goes on with "body", so the line behind the second mark is "> body"
    // and closes nothing. Seen alone, the first piece ends in a bare mark, which at the end of a
    // whole text would close the copy. Taking it there would remove lines that have to stay.
    const Case cases[] = {
        {"the newest block's copy, then 40 KiB more", "> Subject: x\r\n> \r\n", false, true},
        {"an older block's copy", "> Subject: y\r\n> \r\n", false, true},
        {"the closing mark ends the piece, its line goes on", "> Subject: x\r\n> ", true, false},
    };
    for (const Case& c : cases) {
        const std::string copy = c.copy;
        // The 2 is the CRLF of the line ahead. The copy of 16 bytes gets 16366 u's before it, so
        // its last byte is the last of the 16384.
        const std::string ahead = c.endsThePiece ? std::string(kPiece - copy.size() - 2, 'u') + "\r\n" : "";
        // More than 40 KiB follow, so the text reaches well past the first piece in each row.
        const std::string rest = "body\r\n" + std::string(40 * 1024, 'z') + "\r\n";
        FakeHost& host = InstallFakeHost();
        host.compText = ahead + copy + rest;
        host.compSource = "From: a\r\n\r\n";
        EXPECT_EQ(CleanComposition(nullptr, 5, held.shown), 1) << c.what;
        // What is expected is made of the same parts as the text, with the copy left out where it
        // must go.
        EXPECT_TRUE(host.compSetText == (c.removed ? ahead + rest : ahead + copy + rest)) << c.what;
    }
}

TEST(StripQuotedHeaderBlock, NeverReadsTheByteBeforeTheText)
{
    // A text that starts with a bare LF, which ends no line: the search for
    // the start of the line that holds the first ":" stops at the text's
    // first byte. The text fills a heap block of exactly its bytes, so that
    // AddressSanitizer reports a read of the byte before it.
    const HeldBlocks held{"Subject: x\r\n\r\n"};
    // The bare LF belongs to the same line as the text after it, so the bytes ahead of "Subject"
    // are LF, > and a space. That is no mark, and the text has to come out unchanged.
    constexpr std::string_view kText = "\n> Subject: x\r\n> \r\n> b\r\n";
    // A vector, because a std::string would keep a NUL after the bytes and could hold a short text
    // inside itself.
    const std::vector<char> exact(kText.begin(), kText.end());
    InstallFakeHost();
    HostText out;
    ASSERT_EQ(StartHostTextWithCapacity(out, static_cast<int>(exact.size()) + 1), 0);
    StripQuotedHeaderBlock(std::string_view(exact.data(), exact.size()), held.shown, out);
    EXPECT_EQ(std::string_view(out.data, static_cast<std::size_t>(out.length)), kText);
}
