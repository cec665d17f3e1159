// The block of chosen header lines handed to the viewer.
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/header_selection.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"

namespace {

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

TEST(ShowHeaderBlock, BuildsTheChosenLinesInTheChosenOrder)
{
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
        FakeHost& host = InstallFakeHost();
        host.header = kHeader;
        Select(c.names, c.showMissing);
        EXPECT_EQ(ShowHeaderBlock("1"), 1) << c.what;
        EXPECT_EQ(host.setTextCalls, 1) << c.what;
        EXPECT_EQ(host.setTextMode, -2) << c.what;
        EXPECT_EQ(host.setText, c.block) << c.what;
        EXPECT_TRUE(host.setTextWasHostBlock) << c.what;
    }
}

TEST(ShowHeaderBlock, GrowsTheHostBlockToExactlyTheBytesNeeded)
{
    FakeHost& host = InstallFakeHost();
    host.header = "Subject: Hi\r\nFrom: a\r\n";
    Select({"From", "Missing"}, true);
    ShowHeaderBlock("1");
    // 1 to start, "From: a" + CRLF, "Missing" + ": " + CRLF, the closing CRLF.
    EXPECT_EQ(host.allocSizes, (std::vector<int>{1, 1 + 9, 10 + 11, 21 + 2}));
}

TEST(ShowHeaderBlock, ALineStartingWithAColonIsAppendedForEveryName)
{
    FakeHost& host = InstallFakeHost();
    host.header = ": odd\r\nTo: t\r\n";
    Select({"To", "Cc"}, true);
    ShowHeaderBlock("1");
    EXPECT_EQ(host.setText, ": odd\r\nTo: t\r\n: odd\r\n\r\n");
}

TEST(ShowHeaderBlock, LinesPastTheSixtyFourthCountAsAbsent)
{
    FakeHost& host = InstallFakeHost();
    for (int i = 0; i < 80; ++i) host.header += (i == 69 ? "Late: yes" : "X" + std::to_string(i) + ": v") + "\r\n";
    Select({"Late"}, true);
    ShowHeaderBlock("1");
    EXPECT_EQ(host.setText, "Late: \r\n\r\n");
}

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
        host.header = "Subject: Hi\r\n";
        host.headerIsNull = c.headerIsNull;
        Select({"Subject"}, true);
        EXPECT_EQ(ShowHeaderBlock("1"), 0) << c.what;
        EXPECT_EQ(host.setTextCalls, 0) << c.what;
        EXPECT_TRUE(host.allocSizes.empty()) << c.what;
    }
}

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

TEST(ShowHeaderBlock, FieldNamesOfEveryLengthMatchByTheSameRule)
{
    // Names are looked up by their length and a hash of their first and last
    // eight bytes; those of 64 bytes or more are compared one by one. A
    // field name of each length around those edges, on a line of its own,
    // against the same name, a longer one and one that differs in one byte.
    for (std::size_t length = 1; length <= 80; ++length) {
        std::string field(length, 'a');
        for (std::size_t i = 0; i < length; ++i) field[i] = static_cast<char>('a' + (i * 7) % 26);
        std::string differing = field;
        differing[length / 2] = 'Z';
        struct Case {
            std::string name;
            bool matches;
        };
        const Case cases[] = {
            {field, true},
            {field + "-More", true},
            {differing, false},
            {field.substr(0, length - 1), false},
        };
        for (const Case& c : cases) {
            FakeHost& host = InstallFakeHost();
            host.header = "Other: x\r\n" + field + ": value\r\n";
            Select({c.name}, false);
            EXPECT_EQ(ShowHeaderBlock("1"), 1);
            EXPECT_EQ(host.setText, c.matches ? field + ": value\r\n\r\n" : "\r\n")
                << "field of " << length << " bytes, name of " << c.name.size();
        }
    }
}

}  // namespace
