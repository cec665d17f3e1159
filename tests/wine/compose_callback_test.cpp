// A reply or forward opened by the client, with the real Varnook.dll loaded:
// the quoted header block goes, the text comes back in a host block, and the
// editor is nudged.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hoststub/host_stub.h"

namespace {

constexpr const char kReply[] =
    "Alice wrote:\r\n"
    "> Subject: Hi\r\n"
    "> From: Alice <alice@example.org>\r\n"
    "> \r\n"
    "> Hello\r\n"
    "> Bye\r\n";
constexpr const char kStripped[] = "Alice wrote:\r\n> Hello\r\n> Bye\r\n";
constexpr const char kSource[] = "From: bob@example.org\r\nSubject: Re: Hi\r\n\r\nAlice wrote:\r\n";

class ComposeCallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHostStub();
        ASSERT_EQ(plugin.Load(), 1);
        ASSERT_NE(plugin.BKC_OnOpenCompose, nullptr);
    }
    void TearDown() override
    {
        plugin.Remove();
        ResetHostStub();
    }

    PrivatePlugin plugin{"compose"};
};

TEST_F(ComposeCallbackTest, RepliesAndForwardsLoseTheQuotedHeaderBlock)
{
    struct Case {
        const char* what;
        int mode;
        const char* source;
        const char* text;
    };
    const Case cases[] = {
        {"reply", 5, kSource, kStripped},
        {"forward", 6, kSource, kStripped},
        {"cut to the sign's line count first", 5, "X-Becky-Sign: 5, sig\r\n\r\n", "Alice wrote:\r\n> Hello\r\n"},
    };
    for (const Case& c : cases) {
        HWND window = CreateCompositionWindow(kReply, "text/plain", c.source);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(plugin.BKC_OnOpenCompose(window, c.mode), 0) << c.what;
        EXPECT_EQ(HostStub.lastCompSetTextWindow, window) << c.what;
        EXPECT_EQ(HostStub.lastCompSetTextMode, 0) << c.what;
        EXPECT_EQ(HostStub.lastCompSetText, c.text) << c.what;
        EXPECT_TRUE(HostStub.lastCompSetTextWasHostBlock) << c.what;
        EXPECT_EQ(FindComposition(window)->text, c.text) << c.what;
    }
}

TEST_F(ComposeCallbackTest, TheEditorAloneGetsUpThenDown)
{
    HWND window = CreateCompositionWindow("no quoted header here\r\n", "text/plain", kSource);
    ASSERT_NE(window, nullptr);
    plugin.BKC_OnOpenCompose(window, 5);
    const CompositionWindow& composition = *FindComposition(window);
    // A text without quoted header lines comes back unchanged, and the editor
    // is nudged all the same; it sits one level below the composition window.
    EXPECT_EQ(HostStub.lastCompSetText, "no quoted header here\r\n");
    EXPECT_EQ(composition.editorKeys, (std::vector<KeyDown>{{VK_UP, 0}, {VK_DOWN, 0}}));
    EXPECT_TRUE(composition.otherKeys.empty());
}

TEST_F(ComposeCallbackTest, OtherModesAndTypesLeaveTheCompositionAlone)
{
    struct Case {
        const char* what;
        int mode;
        const char* mimeType;
        int textRequests;
    };
    const Case cases[] = {
        {"new mail", 0, "text/plain", 0}, {"mode 1", 1, "text/plain", 0}, {"mode 2", 2, "text/plain", 0},
        {"mode 3", 3, "text/plain", 0},   {"mode 4", 4, "text/plain", 0}, {"mode 7", 7, "text/plain", 0},
        {"mode 8", 8, "text/plain", 0},   {"html reply", 5, "text/html", 1},
    };
    for (const Case& c : cases) {
        ResetHostStub();
        HWND window = CreateCompositionWindow(kReply, c.mimeType, kSource);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(plugin.BKC_OnOpenCompose(window, c.mode), 0) << c.what;
        EXPECT_EQ(HostStub.compGetTextCalls, c.textRequests) << c.what;
        EXPECT_EQ(HostStub.compSetTextCalls, 0) << c.what;
        EXPECT_TRUE(FindComposition(window)->editorKeys.empty()) << c.what;
        EXPECT_EQ(FindComposition(window)->text, kReply) << c.what;
    }
}

TEST_F(ComposeCallbackTest, AHostThatFailsSetsNothingAndNothingCrashes)
{
    struct Case {
        const char* what;
        bool textIsNull;
        bool sourceIsNull;
        int failAllocationAt;
        bool handedBack;
    };
    const Case cases[] = {
        {"no text", true, false, -1, false},
        {"no source: no cut", false, true, -1, true},
        {"allocation fails", false, false, 0, false},
    };
    for (const Case& c : cases) {
        ResetHostStub();
        HWND window = CreateCompositionWindow(kReply, "text/plain", "X-Becky-Sign: 2,\r\n\r\n");
        ASSERT_NE(window, nullptr);
        HostStub.compTextIsNull = c.textIsNull;
        HostStub.compSourceIsNull = c.sourceIsNull;
        HostStub.failAllocationAt = c.failAllocationAt;
        EXPECT_EQ(plugin.BKC_OnOpenCompose(window, 5), 0) << c.what;
        EXPECT_EQ(HostStub.compSetTextCalls, c.handedBack ? 1 : 0) << c.what;
        if (c.handedBack) {
            EXPECT_EQ(HostStub.lastCompSetText, kStripped) << c.what;
        }
        EXPECT_EQ(FindComposition(window)->editorKeys.size(), c.handedBack ? 2u : 0u) << c.what;
    }
}

}  // namespace
