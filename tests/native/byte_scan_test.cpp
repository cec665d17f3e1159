// The block-at-a-time searches: the same answers wherever a byte falls within
// a block of sixteen, at a block's edge or in the last bytes of a text.
#include "text/byte_scan.h"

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
    // 255 blocks of 16 bytes are counted at once; the count-th CRLF may fall in
    // any of them, or at a block's edge with its CR in the block before.
    struct Case {
        const char* line;
        std::size_t count;
    };
    const Case cases[] = {
        {"\r\n", 1}, {"\r\n", 2040}, {"\r\n", 2041}, {"\r\n", 4999}, {"\r\n", 5000},
        {"ab\r\n", 1020}, {"ab\r\n", 1021}, {"ab\r\n", 5000}, {"\r\r\n\n", 2000}, {"\n\r\n", 3333},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < 5000; ++i) text += c.line;
        const std::size_t unit = std::char_traits<char>::length(c.line);
        const std::size_t lf = std::string(c.line).find("\r\n") + 2;
        EXPECT_EQ(FindAfterCrlfs(text.data(), text.size(), c.count), (c.count - 1) * unit + lf)
            << c.count << " of " << unit << "-byte lines";
    }
    EXPECT_EQ(FindAfterCrlfs("\r\n\r\n", 4, 3), kNotFound);
    EXPECT_EQ(FindAfterCrlfs("\r", 1, 1), kNotFound);
    EXPECT_EQ(FindAfterCrlfs("\n\r", 2, 1), kNotFound);
}

TEST(FindQuotedNameLine, FindsALineOfQuoteMarkSpaceAndNameCharacterAtAnyPosition)
{
    struct Case {
        const char* line;   // put at every offset of a filler of 'z'
        bool endsText;      // no filler after it
        std::size_t found;  // from the line's first byte; kNotFound for none
    };
    const Case cases[] = {
        {"\r\n> A", false, 2}, {"\r\n> -", false, 2}, {"\r\n> z", true, 2},
        {"\n> A", false, kNotFound},  // no CR before the LF
        {"\r\r> A", false, kNotFound},
        {"\r\n>  A", false, kNotFound},
        {"\r\n> 1", false, kNotFound},
        {"\r\n>> A", false, kNotFound},
        {"\r\n> ", true, kNotFound},  // the text ends before a name character
    };
    for (const Case& c : cases) {
        const std::string line = c.line;
        for (std::size_t at = 0; at + line.size() <= 70; ++at) {
            std::string text = std::string(at, 'z') + line;
            if (!c.endsText) text.append(70 - text.size(), 'z');
            const std::size_t expected = c.found == kNotFound ? kNotFound : at + c.found;
            EXPECT_EQ(FindQuotedNameLine(text.data(), 0, text.size()), expected) << c.line << " at " << at;
        }
    }
}

}  // namespace
