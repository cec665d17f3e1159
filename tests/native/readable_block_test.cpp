// The viewer block with the display switches on: unfolded, decoded, names matched regardless of case.
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/cp932_text.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"

namespace {

// The header of samples/japanese.eml, as the client hands it over.
constexpr const char kJapaneseHeader[] =
    "Return-Path: <suzuki@example.jp>\r\n"
    "Received: from mail.example.jp (mail.example.jp [192.0.2.10])\r\n"
    "\tby mx.example.com with ESMTP id 4F2A1B3C\r\n"
    "\tfor <yamada@example.com>; Mon, 13 Jan 2025 09:41:07 +0900\r\n"
    "Date: Mon, 13 Jan 2025 09:41:02 +0900\r\n"
    "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\n"
    "To: =?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <yamada@example.com>\r\n"
    "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n"
    "X-Mailer: Becky! ver. 2.81.04\r\n";

// Subject is folded between two encoded words, so unfolding and decoding each change it in their
// own way. The continuation of the first Received holds colons and can pass for a field when lines
// are not unfolded.
constexpr const char kFoldedHeader[] =
    "Received: from a by b\r\n"
    "\tfor <x@example.org>; Mon, 1 Jan 2024 10:00:00 +0900\r\n"
    "Subject: =?UTF-8?B?5pel5pys6Kqe44Gu?=\r\n"
    " =?UTF-8?B?5Lu25ZCN?= (long)\r\n"
    "Received: from c by d\r\n"
    "From: a@example.org\r\n";

// The expected block is kept in UTF-8 for reading and goes through Cp932 before it is compared,
// since the host receives code page 932.
struct Case {
    const char* what;
    std::string header;
    std::vector<const char*> names;
    bool showMissing;
    DisplayOptions display;
    std::string block;  // UTF-8
};

TEST(ShowHeaderBlock, ShowsLinesAsTheDisplaySwitchesSay)
{
    // Set by position: decode, unfold, ignore letter case. The names below say which of them are
    // on.
    constexpr DisplayOptions kDecode{true, false, false, false};
    constexpr DisplayOptions kUnfold{false, true, false, false};
    constexpr DisplayOptions kBoth{true, true, false, false};
    constexpr DisplayOptions kIgnoreCase{false, false, true, false};
    // With these on, a list keeps one address and counts the others in Japanese: "a@x, b@x"
    // becomes "a@x 他1件". A Reply-To that names the From address is hidden, and gets no placeholder
    // either.
    constexpr DisplayOptions kShortListsAndSender{false, false, false, false, true, 1, false, true};
    std::string cutField;
    for (int i = 0; i < 62; ++i) cutField += "X-" + std::to_string(i) + ": v\r\n";
    cutField += "Subject: first\r\n second\r\n third\r\n";
    // The split passes over an empty line inside a folded field, after line
    // 64 as before it.
    std::string emptyInside = "Subject: first\r\n\r\n second\r\n";
    for (int i = 0; i < 70; ++i) emptyInside += "X-" + std::to_string(i) + ": v\r\n";
    emptyInside += "Comments: first\r\n\r\n second\r\n";
    // Unfolding removes the CRLF and keeps the whitespace that begins the next line, so Received
    // keeps its tab. Between two encoded words that whitespace goes as well once both switches are
    // on. Decoding alone shows just the first line. In the case with =0D=0A, the decoded CR and LF
    // each turn into a space, which is why "Hi" is followed by two: otherwise the sender of a mail
    // could add lines to the block.
    const Case cases[] = {
        {"the Japanese sample, decoded", kJapaneseHeader, {"Subject", "From"}, false, kBoth,
         "Subject: 明日の打ち合わせについて\r\nFrom: 鈴木 一郎 <suzuki@example.jp>\r\n\r\n"},
        {"a folded Subject, unfolded and decoded", kFoldedHeader, {"Subject"}, false, kBoth,
         "Subject: 日本語の件名 (long)\r\n\r\n"},
        {"a folded Subject, unfolded only", kFoldedHeader, {"Subject"}, false, kUnfold,
         "Subject: =?UTF-8?B?5pel5pys6Kqe44Gu?= =?UTF-8?B?5Lu25ZCN?= (long)\r\n\r\n"},
        {"a folded Subject, decoded only: its first line", kFoldedHeader, {"Subject"}, false, kDecode,
         "Subject: 日本語の\r\n\r\n"},
        {"folded Received fields, each with its continuation", kFoldedHeader, {"Received"}, false, kUnfold,
         "Received: from a by b\tfor <x@example.org>; Mon, 1 Jan 2024 10:00:00 +0900\r\n"
         "Received: from c by d\r\n\r\n"},
        {"a continuation line with a colon is not matched when unfolded", kFoldedHeader,
         {"\tfor <x@example.org>; Mon, 1 Jan 2024 10", "From"}, true, kUnfold,
         "\tfor <x@example.org>; Mon, 1 Jan 2024 10: \r\nFrom: a@example.org\r\n\r\n"},
        {"... and is matched as before when not", kFoldedHeader, {"\tfor <x@example.org>; Mon, 1 Jan 2024 10"},
         true, kDecode, "\tfor <x@example.org>; Mon, 1 Jan 2024 10:00:00 +0900\r\n\r\n"},
        {"a folded field across line 64 joins its lines after it", cutField, {"Subject"}, false, kUnfold,
         "Subject: first second third\r\n\r\n"},
        {"an empty line inside a folded field, on either side of line 64", emptyInside, {"Subject", "Comments"},
         false, kUnfold, "Subject: first second\r\nComments: first second\r\n\r\n"},
        {"the field name is never decoded", "=?UTF-8?Q?a?=: =?UTF-8?Q?b?=\r\n", {"=?UTF-8?Q?a?="}, false, kDecode,
         "=?UTF-8?Q?a?=: b\r\n\r\n"},
        {"a decoded CR LF plants no line", "Subject: =?UTF-8?Q?Hi=0D=0A>_From:_boss?=\r\n", {"Subject"}, false,
         kDecode, "Subject: Hi  > From: boss\r\n\r\n"},
        {"subject against Subject:, ignoring case", "Subject: Hi\r\nSUBJECT: Ho\r\n", {"subject"}, true, kIgnoreCase,
         "Subject: Hi\r\nSUBJECT: Ho\r\n\r\n"},
        {"the prefix rule stays when ignoring case", "sub: x\r\nSubject: y\r\n", {"SUBJ"}, true, kIgnoreCase,
         "sub: x\r\n\r\n"},
        {"a placeholder keeps the chosen name", "From: a\r\n", {"x-MAILER"}, true,
         DisplayOptions{true, true, true, false},
         "x-MAILER: \r\n\r\n"},
        // A field's view goes by the line's own name in any case, whether or
        // not the chosen names match so.
        {"a list in capitals, chosen so", "TO: a@x, b@x\r\nCC: c@x, d@x\r\n", {"TO", "CC"}, false,
         kShortListsAndSender, "TO: a@x 他1件\r\nCC: c@x 他1件\r\n\r\n"},
        {"a Reply-to naming the From, chosen so", "From: a@x\r\nReply-to: a@x\r\n", {"Reply-to"}, true,
         kShortListsAndSender, "\r\n"},
    };
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        host.header = c.header;
        // The call returns 1 even when the block holds nothing but its closing CRLF, as in the
        // last case.
        EXPECT_EQ(ShowHeaderBlock("1", c.names.data(), static_cast<int>(c.names.size()), c.showMissing, c.display,
                                  IconvTextConverter, kNewYorkClock),
                  1)
            << c.what;
        EXPECT_EQ(host.setText, Cp932(c.block)) << c.what;
        EXPECT_TRUE(host.setTextWasHostBlock) << c.what;
    }
}

// The block grows once for each line added, by the size of the line as shown and not as it stands
// in the header.
TEST(ShowHeaderBlock, GrowsTheHostBlockToExactlyTheTransformedBytes)
{
    FakeHost& host = InstallFakeHost();
    // Each encoded word is 16 bytes here but a single character when decoded, 2 bytes in code page
    // 932. Subject thus adds 9 + 4 + 2 = 15 bytes to the starting 1, which makes 16.
    host.header = "Subject: =?UTF-8?B?5pel?=\r\n =?UTF-8?B?5pys?=\r\nFrom: a\r\n";
    const char* names[] = {"Subject", "From"};
    ShowHeaderBlock("1", names, 2, false, DisplayOptions{true, true, false, false}, IconvTextConverter, kNewYorkClock);
    // 1 to start, "Subject: " + the two code page 932 characters + CRLF,
    // "From: a" + CRLF, the closing CRLF.
    EXPECT_EQ(host.allocSizes, (std::vector<int>{1, 1 + 13 + 2, 16 + 9, 25 + 2}));
}

TEST(ShowHeaderBlock, AFailedAllocationWithDecodingHandsNothingToTheHost)
{
    // One field needs three allocations: the starting byte, the field's line and the closing CRLF.
    // Each fails in turn, counted from 0, so the last pass fails with the field already in the
    // block.
    for (int failing = 0; failing < 3; ++failing) {
        FakeHost& host = InstallFakeHost();
        host.header = "Subject: =?UTF-8?B?5pel?=\r\n x\r\n";
        host.failAllocationAt = failing;
        const char* names[] = {"Subject"};
        EXPECT_EQ(ShowHeaderBlock("1", names, 1, false, DisplayOptions{true, true, false, false}, IconvTextConverter,
                                  kNewYorkClock),
                  0)
            << failing;
        // A block that could not be finished must not be shown in part.
        EXPECT_EQ(host.setTextCalls, 0) << failing;
    }
}

// Hostile headers: a 10 MB line, thousands of "=?", 1,000 folded lines of
// encoded words. The block comes back whole, in linear time.
TEST(ShowHeaderBlock, SurvivesHostileHeaders)
{
    // No encoded word in it, so the whole 10,485,760 bytes of x must come back as they are.
    std::string hugeLine = "Subject: " + std::string(10 * 1024 * 1024, 'x') + "\r\n";
    std::string manyStarts = "Subject: ";
    // None of these starts ever becomes a complete word, so the text stays as it is. Searching the
    // rest of the line anew from each start would take quadratic time.
    for (int i = 0; i < 100000; ++i) manyStarts += "=?";
    std::string manyFolds = "Subject: =?UTF-8?B?5pel?=\r\n";
    std::string manyFoldsShown = "Subject: 日";
    for (int i = 1; i < 64; ++i) {
        manyFolds += " =?UTF-8?B?5pel?=\r\n";
        manyFoldsShown += "日";
    }
    // The 65th and the rest of a field folded past line 64 are joined too.
    for (int i = 64; i < 1000; ++i) {
        manyFolds += " =?UTF-8?B?5pel?=\r\n";
        manyFoldsShown += "日";
    }
    const Case cases[] = {
        {"a 10 MB line", hugeLine, {"Subject"}, false, DisplayOptions{true, true, true, false}, hugeLine + "\r\n"},
        {"thousands of =?", manyStarts + "\r\n", {"Subject"}, false, DisplayOptions{true, true, false, false},
         manyStarts + "\r\n\r\n"},
        {"1,000 folded lines of words", manyFolds, {"Subject"}, false, DisplayOptions{true, true, false, false},
         manyFoldsShown + "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        FakeHost& host = InstallFakeHost();
        SetExactHeader(host, c.header);
        // Each case chooses Subject alone, hence the fixed count of 1. ASSERT ends the test on a
        // failure, before megabytes of text are compared.
        ASSERT_EQ(ShowHeaderBlock("1", c.names.data(), 1, c.showMissing, c.display, IconvTextConverter,
                                  kNewYorkClock),
                  1)
            << c.what;
        EXPECT_EQ(host.setText, Cp932(c.block)) << c.what;
    }
}

}  // namespace
