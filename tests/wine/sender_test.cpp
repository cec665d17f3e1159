// The sender switch of the real Varnook.dll: the receiving provider's
// Authentication-Results as one short line, and a Reply-To only when it
// names an address no From names; on through the file and through the
// settings dialog's system menu, and kept across a restart.
//
// CTest runs this program twice: in ja_JP.UTF-8 (code page 932) and in
// en_US.UTF-8 (code page 1252), where the block must read the same. Its one
// argument is the code page the run is meant to have.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hoststub/host_stub.h"
#include "tests/wine/system_menu_probe.h"
#include "tests/wine/viewer_plugin_test.h"

namespace {

UINT runCodePage = 0;

// As the dialog's OK saves it.
constexpr char kMain[] = "[main]\r\nnoheader=0\r\nn=3\r\n00=Authentication-Results\r\n01=From\r\n02=Reply-To\r\n";

// Gmail's result on top, folded, with its long SPF comment and two dkim
// results; below the Received it covers, one that claims a bank's checks
// passed, as anyone on the way can write it.
constexpr char kGmailResult[] =
    "Authentication-Results: mx.google.com;\r\n"
    "       dkim=pass header.i=@example.com header.s=sel1 header.b=Qx7v2LmB;\r\n"
    "       dkim=pass header.i=@amazonses.com header.s=224i4yxa5dv7c2xz3womw6peuasteono header.b=Xy9Kp1Ra;\r\n"
    "       spf=pass (google.com: best guess record for domain of bounce@mail.example.com designates "
    "2607:f8b0:4864:20::102a as permitted sender) smtp.mailfrom=bounce@mail.example.com;\r\n"
    "       dmarc=pass (p=REJECT sp=REJECT dis=NONE) header.from=example.com\r\n"
    "Received: from mail.example.com (mail.example.com [198.51.100.20])\r\n"
    "        by mx.google.com with ESMTPS id a1si2;\r\n"
    "        Mon, 21 Dec 2026 09:00:02 -0800 (PST)\r\n"
    "Authentication-Results: mx.forged.example; dkim=pass header.d=bank.example; spf=pass "
    "smtp.mailfrom=bank.example\r\n";
constexpr char kGmailShort[] =
    "Authentication-Results: mx.google.com; dkim=pass header.i=@example.com; dkim=pass header.i=@amazonses.com; "
    "spf=pass smtp.mailfrom=bounce@mail.example.com; dmarc=pass header.from=example.com\r\n";
// Each field's first physical line, as the block shows them without the switch.
constexpr char kGmailAsStored[] =
    "Authentication-Results: mx.google.com;\r\n"
    "Authentication-Results: mx.forged.example; dkim=pass header.d=bank.example; spf=pass "
    "smtp.mailfrom=bank.example\r\n";

// A Reply-To that only repeats From's address, in other letter case and
// under another name.
const std::string kSameFrom = "From: \"Example Shop\" <News@Example.com>\r\n";
const std::string kSameReplyToLine = "Reply-To: Shop <news@example.COM>\r\n";
const std::string kSameReplyTo = kGmailResult + kSameFrom + "Subject: Your order\r\n" + kSameReplyToLine;
// A Reply-To that sends the answer somewhere else.
const std::string kOtherFrom = "From: \"Example Shop\" <news@example.com>\r\n";
const std::string kOtherReplyToLine = "Reply-To: \"Example Shop\" <refund-desk@shop-example.net>\r\n";
const std::string kOtherReplyTo = kGmailResult + kOtherFrom + kOtherReplyToLine + "Subject: Your refund\r\n";

class SenderTest : public ViewerPluginTest {
protected:
    SenderTest() : ViewerPluginTest("sender") {}
    void TearDown() override
    {
        // The owned dialog goes with its owner, before the module it runs from.
        if (owner != nullptr) DestroyWindow(owner);
        PumpMessages();
        ViewerPluginTest::TearDown();
    }

    // Opens the settings dialog, chooses the system menu's last item with the
    // keys a user would press, and confirms with OK.
    void ChooseTheLastSwitchAndOk()
    {
        owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 100, 80, 600, 500, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(plugin.BKC_OnPlugInSetup(owner), 1);
        PumpMessages();
        HWND dialog = FindOwnedDialog(owner);
        ASSERT_NE(dialog, nullptr);
        // The menu opens on its first item; Up from there wraps round to the last.
        ASSERT_TRUE(UseSystemMenu(dialog, {VK_UP, VK_RETURN}));
        ASSERT_TRUE(IsWindow(dialog));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        PumpMessages(dialog);
        ASSERT_FALSE(IsWindow(dialog));
    }

    HWND owner = nullptr;
};

TEST_F(SenderTest, RunsUnderTheCodePageItWasStartedFor)
{
    EXPECT_EQ(GetACP(), runCodePage);
}

TEST_F(SenderTest, TheResultShowsShortAndAReplyToOnlyWhenItDiffers)
{
    struct Case {
        const char* what;
        const char* display;  // the file's [display], after kMain
        const std::string* header;
        std::string block;
        const char* main = kMain;
    };
    // With the missing fields shown: a hidden Reply-To was found, so it gets
    // no "Reply-To: " in its place.
    constexpr char kShowMissing[] =
        "[main]\r\nnoheader=1\r\nn=3\r\n00=Authentication-Results\r\n01=From\r\n02=Reply-To\r\n";
    const Case cases[] = {
        {"no [display]: as stored", "", &kSameReplyTo, kGmailAsStored + kSameFrom + kSameReplyToLine + "\r\n"},
        {"sender=0: as stored", "[display]\r\nsender=0\r\nunfold=1\r\n", &kOtherReplyTo,
         std::string("Authentication-Results: mx.google.com;       dkim=pass header.i=@example.com "
                     "header.s=sel1 header.b=Qx7v2LmB;       dkim=pass header.i=@amazonses.com "
                     "header.s=224i4yxa5dv7c2xz3womw6peuasteono header.b=Xy9Kp1Ra;       spf=pass "
                     "(google.com: best guess record for domain of bounce@mail.example.com designates "
                     "2607:f8b0:4864:20::102a as permitted sender) "
                     "smtp.mailfrom=bounce@mail.example.com;       dmarc=pass (p=REJECT sp=REJECT dis=NONE) "
                     "header.from=example.com\r\n"
                     "Authentication-Results: mx.forged.example; dkim=pass header.d=bank.example; spf=pass "
                     "smtp.mailfrom=bank.example\r\n") +
             kOtherFrom + kOtherReplyToLine + "\r\n"},
        {"sender on, Reply-To repeats From: no Reply-To", "[display]\r\nsender=1\r\n", &kSameReplyTo,
         kGmailShort + kSameFrom + "\r\n"},
        {"sender on, the missing fields shown: still no Reply-To", "[display]\r\nsender=1\r\n", &kSameReplyTo,
         kGmailShort + kSameFrom + "\r\n", kShowMissing},
        {"sender on by any non-zero value, Reply-To elsewhere: shown", "[display]\r\nsender=5\r\n",
         &kOtherReplyTo, kGmailShort + kOtherFrom + kOtherReplyToLine + "\r\n"},
        {"sender with unfold and decode: the same", "[display]\r\ndecode=1\r\nunfold=1\r\nsender=1\r\n",
         &kOtherReplyTo, kGmailShort + kOtherFrom + kOtherReplyToLine + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(std::string(c.main) + c.display);
        EXPECT_EQ(ShowBlock(*c.header), c.block);
        plugin.Unload();
        ResetHostStub();
    }
}

// Names in other letter case are told by the line's own name, as the address
// fields are; an encoded result is read decoded; a Japanese name beside the
// same address is no other address.
TEST_F(SenderTest, AnyCaseAndEncodedFieldsAreReadAsTheirValues)
{
    // "鈴木" as a UTF-8 encoded word, and once decoded in the run's ANSI code
    // page: code page 932's bytes, or "??" in 1252, which has neither.
    const std::string header =
        "authentication-results: =?UTF-8?Q?mx.example.jp;_spf=3Dpass_(sender_IP_is_192.0.2.1)_"
        "smtp.mailfrom=3Dexample.jp?=\r\n"
        "From: =?UTF-8?B?6Yi05pyo?= <suzuki@example.jp>\r\n"
        "REPLY-TO: =?UTF-8?B?6Yi05pyo?= <SUZUKI@example.jp>\r\n";
    Start(std::string(kMain) + "[display]\r\ndecode=1\r\nignorecase=1\r\nsender=1\r\n");
    EXPECT_EQ(ShowBlock(header),
              std::string("authentication-results: mx.example.jp; spf=pass smtp.mailfrom=example.jp\r\n"
                          "From: ") +
                  (runCodePage == 932 ? "\x97\xe9\x96\xd8" : "??") + " <suzuki@example.jp>\r\n\r\n");
}

// The switch comes back from the file after the client's exit and a new
// start, whether it was written by hand or chosen in the dialog's menu; a
// reply still loses the shortened block.
TEST_F(SenderTest, ARestartKeepsTheSwitch)
{
    struct Case {
        const char* what;
        const char* display;  // the file's [display], after kMain
        bool chosenInTheMenu;
    };
    const Case cases[] = {
        {"written by hand", "[display]\r\nsender=1\r\n", false},
        {"chosen in the menu, then OK", "", true},
    };
    const std::string shortBlock = kGmailShort + kSameFrom + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plugin.Remove();
        Start(std::string(kMain) + c.display);
        if (c.chosenInTheMenu) {
            ASSERT_NE(ShowBlock(kSameReplyTo), shortBlock);
            ChooseTheLastSwitchAndOk();
            // OK saves at once, by the file's rule: the later keys only once on.
            EXPECT_EQ(plugin.IniFile(),
                      std::string(kMain) + "[display]\r\ndecode=0\r\nunfold=0\r\nignorecase=0\r\nsender=1\r\n");
        }
        ASSERT_EQ(ShowBlock(kSameReplyTo), shortBlock);
        ASSERT_EQ(plugin.BKC_OnExit(), 0);
        plugin.Unload();
        EXPECT_EQ(plugin.IniValue("display", "sender"), "1");

        ResetHostStub();
        Start("");
        const std::string block = ShowBlock(kSameReplyTo);
        EXPECT_EQ(block, shortBlock);
        EXPECT_EQ(ReplyText(block), "suzuki wrote:\r\n> Hello\r\n> \r\n> Bye\r\n");
        plugin.Unload();
        ResetHostStub();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || (std::strcmp(argv[1], "932") != 0 && std::strcmp(argv[1], "1252") != 0)) {
        std::fprintf(stderr, "usage: sender_test 932|1252 (the code page the run is meant to have)\n");
        return 2;
    }
    runCodePage = static_cast<UINT>(std::atoi(argv[1]));
    return RUN_ALL_TESTS();
}
