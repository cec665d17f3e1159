// A reply or forward opened by the client, with the real Varnook.dll loaded:
// the quoted copy of the block the viewer showed goes, and nothing else; the
// text comes back in a host block, and the editor is nudged.
//
// CTest runs this program twice: in ja_JP.UTF-8 (code page 932) and in
// en_US.UTF-8 (code page 1252). Its one argument is the code page the run is
// meant to have.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hoststub/host_stub.h"
#include "hoststub/plugin_heap.h"

namespace {

UINT runCodePage = 0;

constexpr char kSettings[] = "[main]\r\nn=2\r\n00=Subject\r\n01=From\r\n";
constexpr char kHeader[] = "From: Alice <alice@example.org>\r\nTo: bob@example.org\r\nSubject: Hi\r\n";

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
        ASSERT_EQ(GetACP(), runCodePage);
        ASSERT_EQ(plugin.Load(kSettings), 1);
        ASSERT_EQ(plugin.BKC_OnStart(), 0);
        ASSERT_NE(plugin.BKC_OnOpenCompose, nullptr);
    }
    // The viewer shows a plain-text mail with header; returns its block.
    std::string ShowMail(const std::string& header)
    {
        HostStub.header = header;
        HostStub.viewerText = "Hello\r\nBye\r\n";
        HostStub.viewerMimeType = "text/plain";
        EXPECT_EQ(plugin.BKC_OnOpenMail("mail-1"), 0);
        return HostStub.viewerBlock;
    }
    // The composition text as the plug-in leaves a reply (mode 5) with text.
    std::string Reply(const std::string& text)
    {
        HWND window = CreateCompositionWindow(text, "text/plain", kSource);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return "<no composition window>";
        EXPECT_EQ(plugin.BKC_OnOpenCompose(window, 5), 0);
        return FindComposition(window)->text;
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
    ASSERT_EQ(ShowMail(kHeader), "Subject: Hi\r\nFrom: Alice <alice@example.org>\r\n\r\n");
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
    ShowMail(kHeader);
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

// Lines that merely look like header lines stay: a body that starts with
// them, the same lines quoted without any block shown, and a shown block
// quoted below the top of the quote.
TEST_F(ComposeCallbackTest, OnlyTheShownBlockGoes)
{
    // "＞" in code page 932 and a Japanese Subject "明日" there; "> " and a
    // Latin-1 "Café" in code page 1252.
    const bool japanese = runCodePage == 932;
    const std::string mark = japanese ? "\x81\x84" : "> ";
    const std::string subject = japanese ? "\x96\xbe\x93\xfa" : "Caf\xe9";
    const std::string block = ShowMail("From: Shop <shop@example.jp>\r\nSubject: " + subject + "\r\n");
    ASSERT_EQ(block, "Subject: " + subject + "\r\nFrom: Shop <shop@example.jp>\r\n\r\n");
    const std::string body = mark + "Order: 12345\r\n" + mark + "Total: 5,000 yen\r\n" + mark + "Delivery: 24 December\r\n";
    const std::string copy = mark + "Subject: " + subject + "\r\n" + mark + "From: Shop <shop@example.jp>\r\n" + mark + "\r\n";
    EXPECT_EQ(Reply("Shop wrote:\r\n" + copy + body), "Shop wrote:\r\n" + body);
    EXPECT_EQ(Reply("Shop wrote:\r\n" + body), "Shop wrote:\r\n" + body);
    EXPECT_EQ(Reply("Shop wrote:\r\n" + body + copy), "Shop wrote:\r\n" + body + copy);

    // A mail without the one chosen field gets the empty block: nothing goes.
    ASSERT_EQ(plugin.BKC_OnExit(), 0);
    plugin.Unload();
    ResetHostStub();
    ASSERT_EQ(plugin.Load("[main]\r\nn=1\r\n00=X-Mailer\r\n"), 1);
    ASSERT_EQ(plugin.BKC_OnStart(), 0);
    ASSERT_EQ(ShowMail("From: Shop <shop@example.jp>\r\nSubject: Order\r\n"), "\r\n");
    EXPECT_EQ(Reply("Shop wrote:\r\n" + mark + "\r\n" + body), "Shop wrote:\r\n" + mark + "\r\n" + body);
}

// The copies live in the plug-in's own heap and go with the unload; a block
// shown before it is not recognised after the next load.
TEST_F(ComposeCallbackTest, TheShownBlocksGoWithTheUnload)
{
    ASSERT_EQ(plugin.BKC_OnExit(), 0);
    plugin.Unload();
    ResetHostStub();
    ASSERT_EQ(plugin.Load(kSettings), 1);
    ASSERT_GE(WatchPluginHeap(plugin.module), 2) << "malloc and free";
    ASSERT_EQ(plugin.BKC_OnStart(), 0);
    EXPECT_EQ(PluginHeapBlocks(), 2) << "the two names";
    ShowMail(kHeader);
    EXPECT_EQ(PluginHeapBlocks(), 3) << "the names and the block";
    ShowMail(kHeader);
    EXPECT_EQ(PluginHeapBlocks(), 3) << "a block shown again is kept once";
    EXPECT_EQ(Reply(kReply), kStripped);
    ASSERT_EQ(plugin.BKC_OnExit(), 0);
    plugin.Unload();
    EXPECT_EQ(PluginHeapBlocks(), 0);

    ResetHostStub();
    ASSERT_EQ(plugin.Load(kSettings), 1);
    ASSERT_EQ(plugin.BKC_OnStart(), 0);
    EXPECT_EQ(Reply(kReply), kReply);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || (std::strcmp(argv[1], "932") != 0 && std::strcmp(argv[1], "1252") != 0)) {
        std::fprintf(stderr, "usage: compose_callback_test 932|1252 (the code page the run is meant to have)\n");
        return 2;
    }
    runCodePage = static_cast<UINT>(std::atoi(argv[1]));
    return RUN_ALL_TESTS();
}
