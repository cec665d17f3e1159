// A client that hands the real Varnook.dll nothing, too much, or broken texts:
// nothing crashes, nothing is handed back that should not be, and the plug-in
// writes nothing into the client's texts but the NULs of its header split.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "hoststub/host_stub.h"
#include "varnook_version.h"

namespace {

// Runs the plug-in against a host stub told to return nulls, filled buffers, failed allocations
// and malformed headers, and checks what reaches the host. Each test loads the plug-in afresh with
// two chosen fields, sets the stub's failure switches, makes one kind of callback and reads the
// stub's counters and last recorded texts. The stub's state is global, so it is reset before and
// after each test, and again for each case in the viewer's table.
class HostileHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHostStub();
        // Subject and From, and a line for a missing field.
        ASSERT_EQ(plugin.Load("[main]\r\nnoheader=1\r\nn=2\r\n00=Subject\r\n01=From\r\n"), 1);
        // These defaults describe a working host; a test then changes only what it wants broken.
        plugin.BKC_OnStart();
        HostStub.currentMail = "1";
        HostStub.viewerText = "body\r\n";
    }
    void TearDown() override
    {
        plugin.Remove();
        ResetHostStub();
    }

    PrivatePlugin plugin{"hostile"};
};

// The header as the plug-in may leave it: the same bytes, but CRs may be NULs.
bool OnlyCarriageReturnsBecameNul(const std::string& before, const std::string& after)
{
    // The split may overwrite bytes but not move them, so a changed length already fails.
    if (before.size() != after.size()) return false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // "a\r\n" may come back as "a\0\n", but a changed LF or letter fails.
        if (before[i] != after[i] && !(before[i] == '\r' && after[i] == '\0')) return false;
    }
    return true;
}

TEST_F(HostileHostTest, TheViewerGetsABlockOnlyFromASaneHost)
{
    struct Case {
        const char* what;
        std::string header;
        bool headerIsNull;
        bool viewerTextIsNull;
        bool typeFillsBuffer;
        int failAllocationAt;
        bool blockShown;
        std::string block;
    };
    // With no CRLF anywhere, the whole 10 MB counts as the Subject line and must come back in the
    // block complete.
    const std::string huge = "Subject: " + std::string(10 * 1024 * 1024, 'x');
    // Blocks follow the settings' order, Subject then From, whatever the header's order, and a
    // missing From still gives "From: ". The length 32 in the last case keeps the bytes after the
    // embedded NUL in the header; the expected From line ends at that NUL, so "hidden" must not
    // show.
    const Case cases[] = {
        {"a sane header", "From: a\r\nSubject: s\r\n", false, false, false, -1, true, "Subject: s\r\nFrom: a\r\n\r\n"},
        {"no header", "", true, false, false, -1, false, ""},
        {"no viewer text, no type", "Subject: s\r\n", false, true, false, -1, false, ""},
        {"type fills the buffer, no NUL", "Subject: s\r\n", false, false, true, -1, false, ""},
        {"first allocation fails", "Subject: s\r\n", false, false, false, 0, false, ""},
        {"a later allocation fails", "Subject: s\r\n", false, false, false, 2, false, ""},
        {"a 10 MB line without CRLF", huge, false, false, false, -1, true, huge + "\r\nFrom: \r\n\r\n"},
        {"no CRLF at all", "Subject: s\nFrom: a\n", false, false, false, -1, true,
         "Subject: s\nFrom: a\n\r\nFrom: \r\n\r\n"},
        {"8-bit bytes and a NUL", std::string("Subject: \x82\xa0\x1b$B\xff\r\nFrom: \0hidden\r\n", 32), false,
         false, false, -1, true, "Subject: \x82\xa0\x1b$B\xff\r\nFrom: \r\n\r\n"},
    };
    for (const Case& c : cases) {
        // The plug-in stays loaded across the cases; only the stub starts over, so the call counts
        // below belong to one case. The reset also makes it necessary to set the viewer text
        // again.
        ResetHostStub();
        HostStub.viewerText = "body\r\n";
        HostStub.header = c.header;
        HostStub.headerIsNull = c.headerIsNull;
        HostStub.viewerTextIsNull = c.viewerTextIsNull;
        HostStub.mimeTypeFillsCapacity = c.typeFillsBuffer;
        HostStub.failAllocationAt = c.failAllocationAt;
        // The callback returns 0 even when no block can be made; the failure shows only in
        // setTextCalls.
        EXPECT_EQ(plugin.BKC_OnOpenMail("1"), 0) << c.what;
        EXPECT_EQ(HostStub.setTextCalls, c.blockShown ? 1 : 0) << c.what;
        if (c.blockShown) {
            // Comparing inside EXPECT_TRUE keeps a mismatch in the 10 MB case from printing both
            // texts.
            EXPECT_TRUE(HostStub.lastSetText == c.block) << c.what;
            EXPECT_TRUE(HostStub.lastSetTextWasHostBlock) << c.what;
        }
        // Some cases may end before the header is requested, and then there is no returned copy to
        // compare.
        if (!c.headerIsNull && HostStub.getHeaderCalls > 0) {
            EXPECT_TRUE(OnlyCarriageReturnsBecameNul(c.header, HostStub.returnedHeader)) << c.what;
        }
        EXPECT_EQ(HostStub.foreignBlockCalls, 0) << c.what;
    }
}

TEST_F(HostileHostTest, AReplyWhoseTypeFillsTheBufferIsLeftAlone)
{
    HWND window = CreateCompositionWindow("> Subject: s\r\n> \r\n> hi\r\n", "text/plain", "From: a\r\n\r\n");
    ASSERT_NE(window, nullptr);
    HostStub.mimeTypeFillsCapacity = true;
    EXPECT_EQ(plugin.BKC_OnOpenCompose(window, 5), 0);
    // The text was requested, so the plug-in gave up because of the type it got back, not because
    // of mode 5.
    EXPECT_EQ(HostStub.lastCompGetTextCapacity, 255);
    // Even an unchanged reply would normally be set once, so 0 shows that the composition was not
    // touched.
    EXPECT_EQ(HostStub.compSetTextCalls, 0);
}

TEST_F(HostileHostTest, SettingsWithNoCurrentMailOpenAnEmptyDialog)
{
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    // Replaces the current mail from SetUp, so the dialog has no header to take field names from.
    HostStub.currentMailIsNull = true;
    EXPECT_EQ(plugin.BKC_OnPlugInSetup(owner), 1);
    PumpMessages();
    EXPECT_EQ(HostStub.getHeaderCalls, 0);
    HWND dialog = FindOwnedDialog(owner);
    ASSERT_NE(dialog, nullptr);
    char title[64] = "";
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, VARNOOK_DISPLAY_NAME " " VARNOOK_VERSION_TEXT);
    // The dialog still opens, with no names in its combo box.
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1001, CB_GETCOUNT, 0, 0), 0);
    // The dialog is closed and its messages are run before its owner window is destroyed.
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    PumpMessages();
    DestroyWindow(owner);
}

}  // namespace
