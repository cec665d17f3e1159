// The block-at-a-time searches: the same answers wherever a byte falls within
// a block of sixteen, at a block's edge or in the last bytes of a text.
#include "text/common/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool IsNameByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

TEST(SkipNameCharacters, StopsAtEveryByteThatIsNoLetterOrDash)
{
    // The byte under test at position 17 lies inside the second block for
    // a text of 40 and among the last bytes for a text of 20.
    for (std::size_t size : {20, 40}) {
        for (int b = 0; b < 256; ++b) {
            std::string text(size, 'q');
            text[17] = static_cast<char>(b);
            const std::size_t expected = IsNameByte(static_cast<unsigned char>(b)) ? size : 17;
            EXPECT_EQ(SkipNameCharacters(text.data(), 0, text.size()), expected) << "byte " << b << ", size " << size;
        }
    }
}

TEST(FindAfterCrlfs, CountsEveryCrlfAcrossBlocksAndChunks)
{
    // 63 steps of 64 bytes are counted at once; the count-th CRLF may fall in
    // any of them, or at a block's edge with its CR in the block before.
    struct Case {
        const char* line;
        std::size_t count;
    };
    const Case cases[] = {
        {"\r\n", 1}, {"\r\n", 2016}, {"\r\n", 2017}, {"\r\n", 4999}, {"\r\n", 5000},
        {"ab\r\n", 1008}, {"ab\r\n", 1009}, {"ab\r\n", 5000}, {"\r\r\n\n", 2000}, {"\n\r\n", 3333},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < 5000; ++i) text += c.line;
        const std::size_t unit = std::char_traits<char>::length(c.line);
        const std::size_t lf = std::string(c.line).find("\r\n") + 2;
        std::size_t seen = 0;
        EXPECT_EQ(FindAfterCrlfs(text.data(), 0, text.size(), c.count, seen), (c.count - 1) * unit + lf)
            << c.count << " of " << unit << "-byte lines";
        EXPECT_EQ(seen, c.count);
    }
    std::size_t seen = 0;
    EXPECT_EQ(FindAfterCrlfs("\r\n\r\n", 0, 4, 3, seen), kNotFound);
    EXPECT_EQ(seen, 2u);
    // Counted on from where an earlier piece stopped; its CR stands before it.
    EXPECT_EQ(FindAfterCrlfs("\r\n\r\n", 3, 4, 3, seen), 4u);
    seen = 0;
    EXPECT_EQ(FindAfterCrlfs("\n\r", 0, 2, 1, seen), kNotFound);
}

TEST(FindColonSpace, FindsTheFirstColonSpaceAtAnyPosition)
{
    struct Case {
        const char* text;   // put at every offset of a filler of 'z'
        bool endsText;      // no filler after it
        std::size_t found;  // from the text's first byte; kNotFound for none
    };
    const Case cases[] = {
        {": ", false, 0}, {"::  : ", false, 1}, {": ", true, 0},
        {":", true, kNotFound}, {" :", false, kNotFound}, {":\t", false, kNotFound},
    };
    for (const Case& c : cases) {
        const std::string piece = c.text;
        for (std::size_t at = 0; at + piece.size() <= 70; ++at) {
            std::string text = std::string(at, 'z') + piece;
            if (!c.endsText) text.append(70 - text.size(), 'z');
            const std::size_t expected = c.found == kNotFound ? kNotFound : at + c.found;
            EXPECT_EQ(FindColonSpace(text.data(), 0, text.size()), expected) << c.text << " at " << at;
        }
    }
}

}  // namespace
