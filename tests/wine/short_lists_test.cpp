// The shortlists switch of the real Varnook.dll: a long address list shown
// shortened, with the count of the rest in the language of the code page.
//
// CTest runs this program twice: in ja_JP.UTF-8 (code page 932, " 他K件") and
// in en_US.UTF-8 (code page 1252, " and K more"). Its one argument is the code
// page the run is meant to have.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hoststub/host_stub.h"
#include "tests/wine/viewer_plugin_test.h"

namespace {

UINT runCodePage = 0;

constexpr int kAddresses = 30;

// " a01@example.com, a02@example.com, ..." up to the count-th address, as the
// To field's body has it.
std::string Addresses(int count)
{
    std::string body;
    for (int i = 1; i <= count; ++i) {
        char address[32];
        std::snprintf(address, sizeof address, "%s a%02d@example.com", i == 1 ? "" : ",", i);
        body += address;
    }
    return body;
}

const std::string kHeader = "Subject: Hi\r\nTo:" + Addresses(kAddresses) + "\r\n";
constexpr char kMain[] = "[main]\r\nn=2\r\n00=To\r\n01=Subject\r\n";

// The count after the first ones: " 他K件" in code page 932, where 他 is
// 0x91 0xBC and 件 0x8C 0x8F; " and K more" in any other.
std::string RestCount(int rest)
{
    const std::string number = std::to_string(rest);
    if (runCodePage == 932) return " \x91\xbc" + number + "\x8c\x8f";
    return " and " + number + " more";
}

// The block for kHeader when the To shows its first `shown` addresses (all
// of them: the whole field as stored).
std::string BlockShowing(int shown)
{
    const std::string to = "To:" + Addresses(shown) + (shown < kAddresses ? RestCount(kAddresses - shown) : "");
    return to + "\r\nSubject: Hi\r\n\r\n";
}

class ShortListsTest : public ViewerPluginTest {
protected:
    ShortListsTest() : ViewerPluginTest("short_lists") {}
};

TEST_F(ShortListsTest, RunsUnderTheCodePageItWasStartedFor)
{
    EXPECT_EQ(GetACP(), runCodePage);
}

TEST_F(ShortListsTest, ALongToShowsItsFirstAddressesAndTheCountOfTheRest)
{
    struct Case {
        const char* what;
        const char* display;  // the file's [display], after kMain
        int shown;
    };
    const Case cases[] = {
        {"no [display]: as stored", "", kAddresses},
        {"shortlists on, listlength 3", "[display]\r\nshortlists=1\r\nlistlength=3\r\n", 3},
        {"shortlists on by any non-zero value, no listlength: 3", "[display]\r\nshortlists=7\r\n", 3},
        {"listlength 29: one more", "[display]\r\nshortlists=1\r\nlistlength=29\r\n", 29},
        {"listlength 30: no more than that, as stored", "[display]\r\nshortlists=1\r\nlistlength=30\r\n",
         kAddresses},
        {"listlength past 99: 3", "[display]\r\nshortlists=1\r\nlistlength=100\r\n", 3},
        {"listlength that is no number: 3", "[display]\r\nshortlists=1\r\nlistlength=x\r\n", 3},
        {"listlength without shortlists: as stored", "[display]\r\nlistlength=3\r\n", kAddresses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(std::string(kMain) + c.display);
        EXPECT_EQ(ShowBlock(kHeader), BlockShowing(c.shown));
        plugin.Unload();
        ResetHostStub();
    }
}

// The switch and the hand-written length come back from the file after the
// client's exit and a new start; a reply still loses the shortened block.
TEST_F(ShortListsTest, ARestartKeepsTheSwitchFromTheFile)
{
    Start(std::string(kMain) + "[display]\r\nlistlength=5\r\nshortlists=1\r\n");
    ASSERT_EQ(ShowBlock(kHeader), BlockShowing(5));
    ASSERT_EQ(plugin.BKC_OnExit(), 0);
    plugin.Unload();
    EXPECT_EQ(plugin.IniValue("display", "shortlists"), "1");
    EXPECT_EQ(plugin.IniValue("display", "listlength"), "5");

    ResetHostStub();
    Start("");
    const std::string block = ShowBlock(kHeader);
    EXPECT_EQ(block, BlockShowing(5));
    EXPECT_EQ(ReplyText(block), "suzuki wrote:\r\n> Hello\r\n> \r\n> Bye\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || (std::strcmp(argv[1], "932") != 0 && std::strcmp(argv[1], "1252") != 0)) {
        std::fprintf(stderr, "usage: short_lists_test 932|1252 (the code page the run is meant to have)\n");
        return 2;
    }
    runCodePage = static_cast<UINT>(std::atoi(argv[1]));
    return RUN_ALL_TESTS();
}
