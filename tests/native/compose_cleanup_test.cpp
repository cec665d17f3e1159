// Removing the quoted header block from a composition, and the sign line cut.
#include "text/reply/compose_cleanup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/fake_host.h"

namespace {

TEST(IsQuotedHeaderLine, NameOfLettersAndDashesBeforeTheFirstColonSpace)
{
    struct Case {
        const char* line;
        bool quoted;
    };
    const Case cases[] = {
        {"> From: Alice\r\n", true},
        {"> Subject: Hi", true},
        {"> Re: lunch\r\n", true},          // any all-letter word counts
        {"> X-Mailer: y\r\n", true},
        {"> -: x", true},
        {"> X-Level2: 3\r\n", false},       // a digit in the name
        {">Subject: x\r\n", false},         // no space after the mark
        {"> A: x", true},                   // a one-letter name is enough
        {"> Subject:x\r\n", false},         // colon without a space
        {"> Subject\r\n: x", false},        // ": " only on the next line
        {"> Two words: x", false},
        {"> : x", false},
        {"> ", false},
        {">", false},
        {"", false},
        {"  > From: a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsQuotedHeaderLine(c.line), c.quoted) << c.line;
}

std::string Strip(const std::string& text)
{
    InstallFakeHost();
    HostText out;
    EXPECT_EQ(StartHostTextWithCapacity(out, static_cast<int>(text.size()) + 1), 0);
    StripQuotedHeaderBlock(text, out);
    EXPECT_EQ(std::strlen(out.data), static_cast<std::size_t>(out.length));
    return out.data;
}

TEST(StripQuotedHeaderBlock, RemovesTheFirstRunAndOneQuotedEmptyLine)
{
    struct Case {
        const char* what;
        const char* text;
        const char* stripped;
    };
    const Case cases[] = {
        {"a reply", "Alice wrote:\r\n> From: Alice\r\n> Subject: Hi\r\n> \r\n> Hello\r\n",
         "Alice wrote:\r\n> Hello\r\n"},
        // The localdate switch's note after a Date: "(2026/12/22 午前 2:00)".
        {"a Date with the reader's own time", "Alice wrote:\r\n> Date: Mon, 21 Dec 2026 09:00:00 -0800"
         " (2026/12/22 \x8c\xdf\x91\x4f 2:00)\r\n> Subject: Hi\r\n> \r\n> Hello\r\n",
         "Alice wrote:\r\n> Hello\r\n"},
        // The shortlists switch's count after a long To: "他27件" and its English form.
        {"a shortened address list", "Alice wrote:\r\n> To: a@x, b@x, c@x \x91\xbc" "27\x8c\x8f\r\n"
         "> Cc: d@x and 2 more\r\n> \r\n> Hello\r\n",
         "Alice wrote:\r\n> Hello\r\n"},
        {"a second quoted empty line ends the run",
         "> From: a\r\n> \r\n> \r\n> Body\r\n", "> \r\n> Body\r\n"},
        {"an empty line within the run", "> From: a\r\n> \r\n> To: b\r\n> Body\r\n", "> Body\r\n"},
        {"only the first run goes", "> From: a\r\n> Body\r\n> To: b\r\n", "> Body\r\n> To: b\r\n"},
        {"no header lines: unchanged", "Hi\r\n> quoted\r\n", "Hi\r\n> quoted\r\n"},
        {"the run reaches the end", "top\r\n> From: a\r\n> To: b", "top\r\n"},
        {"a last line without CRLF after the run", "> From: a\r\n> \r\n>", ">"},
        {"a text ending in the quote mark", "> From: a\r\n> ", "> "},
        {"a bare LF is not a line end", "> From: a\n> Body\r\nrest\r\n", "rest\r\n"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Strip(c.text), c.stripped) << c.what;
}

TEST(ReadSignLineCount, FirstNumberOfTheFieldInTheHeaderBlock)
{
    struct Case {
        const char* what;
        const char* source;
        int count;
    };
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
        std::string source = c.source;
        EXPECT_EQ(ReadSignLineCount(source.data()), c.count) << c.what;
    }
    EXPECT_EQ(ReadSignLineCount(nullptr), -1);
}

TEST(CutTextToLines, KeepsTheFirstLinesWithTheirLineEnds)
{
    struct Case {
        const char* text;
        int lines;
        const char* kept;
    };
    const Case cases[] = {
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", 3, "1\r\n2\r\n3\r\n"},
        {"1\r\n2\r\n3\r\n", 3, "1\r\n2\r\n3\r\n"},
        {"1\r\n2\r\n3", 3, "1\r\n2\r\n3"},  // fewer CRLFs: whole
        {"1\r\n2\r\n", 0, "1\r\n2\r\n"},
        {"1\r\n2\r\n", -1, "1\r\n2\r\n"},
    };
    for (const Case& c : cases) {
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
    const Case cases[] = {
        {"the CRLF across the first edge", kPiece - 1, 3 * kPiece, 1, static_cast<int>(kPiece + 1)},
        {"the CRLF right after the edge", kPiece, 3 * kPiece, 1, static_cast<int>(kPiece + 2)},
        {"the CRLF in the third piece", 2 * kPiece + 7, 3 * kPiece, 1, static_cast<int>(2 * kPiece + 9)},
        {"one line too few", kPiece + 5, 3 * kPiece, 2, static_cast<int>(3 * kPiece)},
        {"the end on the edge", kPiece - 2, kPiece, 2, static_cast<int>(kPiece)},
    };
    for (const Case& c : cases) {
        std::string text(c.size, 'a');
        text.replace(c.crAt, 2, "\r\n");
        EXPECT_EQ(CutTextToLines(text.data(), c.lines), c.length) << c.what;
        EXPECT_EQ(std::strlen(text.c_str()), static_cast<std::size_t>(c.length)) << c.what;
    }
}

constexpr const char kReply[] =
    "Alice wrote:\r\n> Subject: Hi\r\n> From: Alice\r\n> \r\n> Hello\r\n> Bye\r\n";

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
    const Case cases[] = {
        {"reply", 5, "text/plain", "From: a\r\n\r\n", true, "Alice wrote:\r\n> Hello\r\n> Bye\r\n"},
        {"forward", 6, "text/plain", "From: a\r\n\r\n", true, "Alice wrote:\r\n> Hello\r\n> Bye\r\n"},
        {"cut to the sign's five lines first", 5, "text/plain", "X-Becky-Sign: 5, s\r\n\r\n", true,
         "Alice wrote:\r\n> Hello\r\n"},
        {"html", 5, "text/html", "", false, nullptr},
        {"mode 4", 4, "text/plain", "", false, nullptr},
        {"mode 7", 7, "text/plain", "", false, nullptr},
    };
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        host.compText = kReply;
        host.compSource = c.source;
        host.mimeType = c.mimeType;
        const HostWindow window = &host;
        EXPECT_EQ(CleanComposition(window, c.mode), c.handedBack ? 1 : 0) << c.what;
        EXPECT_EQ(host.compSetTextCalls, c.handedBack ? 1 : 0) << c.what;
        if (!c.handedBack) continue;
        EXPECT_EQ(host.compSetText, c.text) << c.what;
        EXPECT_EQ(host.compSetTextMode, 0) << c.what;
        EXPECT_EQ(host.compSetTextWindow, window) << c.what;
        EXPECT_TRUE(host.compSetTextWasHostBlock) << c.what;
    }
}

TEST(CleanComposition, OtherModesDoNotEvenAskForTheText)
{
    for (int mode : {0, 1, 2, 3, 4, 7, 100, -1}) {
        FakeHost& host = InstallFakeHost();
        host.compText = kReply;
        CleanComposition(nullptr, mode);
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
    const Case cases[] = {
        {"no text", true, false, false, 0},
        {"no source counts as no sign field", false, true, false, 1},
        {"allocation fails", false, false, true, 0},
    };
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        host.compText = kReply;
        host.compTextIsNull = c.textIsNull;
        host.compSource = "X-Becky-Sign: 2,\r\n\r\n";
        host.compSourceIsNull = c.sourceIsNull;
        if (c.allocationFails) host.failAllocationAt = 0;
        EXPECT_EQ(CleanComposition(nullptr, 5), c.handedBack) << c.what;
        EXPECT_EQ(host.compSetTextCalls, c.handedBack) << c.what;
    }
}

}  // namespace

TEST(CleanComposition, FindsTheQuotedRunAndTheCutAcrossThePiecesOfALongText)
{
    // The reply is read in pieces of 16 KiB: a quoted header line's ": " may
    // stand across a piece's edge, its name start in the piece before, and the
    // cut may fall ahead of the run.
    constexpr std::size_t kPiece = 16 * 1024;
    constexpr std::string_view kRun = "> Subject: x\r\n> \r\n";
    constexpr std::string_view kBody = "> body\r\n";
    struct Case {
        const char* what;
        std::size_t colonAt;  // where the run's first ": " stands
        int signLines;        // 0: no X-Becky-Sign field
        bool bodyStays;       // else the reply is cut before the body
    };
    const Case cases[] = {
        {"the colon ends a piece", kPiece - 1, 0, true},
        {"the colon starts a piece", kPiece, 0, true},
        {"the name starts in the piece before", kPiece + 3, 0, true},
        {"deep in the second piece", 2 * kPiece + 100, 0, true},
        {"cut right before the run", kPiece + 3, 2, false},
        {"cut right after the run", kPiece + 3, 4, false},
    };
    for (const Case& c : cases) {
        // "A wrote:", one long quoted line, the run, the body.
        const std::size_t runAt = c.colonAt - std::string_view("> Subject").size();
        const std::string before = "A wrote:\r\n> " + std::string(runAt - 14, 'y') + "\r\n";
        FakeHost& host = InstallFakeHost();
        host.compText = before + std::string(kRun) + std::string(kBody);
        host.compSource = c.signLines > 0 ? "X-Becky-Sign: " + std::to_string(c.signLines) + ", s\r\n\r\n" : "\r\n\r\n";
        EXPECT_EQ(CleanComposition(nullptr, 5), 1) << c.what;
        // Compared as a whole: the texts are too long to print.
        EXPECT_TRUE(host.compSetText == before + std::string(c.bodyStays ? kBody : "")) << c.what;
    }
}
