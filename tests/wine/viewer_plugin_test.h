// viewer_plugin_test.h -- a test fixture for the viewer block of the real
// Varnook.dll: a private copy started with its own settings, and a mail
// shown through the host stand-in.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hoststub/host_stub.h"

class ViewerPluginTest : public ::testing::Test {
protected:
    // tag names the private copy, so that test programs never share one.
    explicit ViewerPluginTest(const char* tag) : plugin{tag} {}
    void SetUp() override { ResetHostStub(); }
    void TearDown() override
    {
        plugin.Remove();
        ResetHostStub();
    }
    void Start(const std::string& settings)
    {
        ASSERT_EQ(plugin.Load(settings), 1);
        ASSERT_EQ(plugin.BKC_OnStart(), 0);
    }
    // The block the plug-in hands the viewer for a plain-text mail with header.
    std::string ShowBlock(const std::string& header)
    {
        HostStub.header = header;
        HostStub.viewerText = "body\r\n";
        HostStub.viewerMimeType = "text/plain";
        EXPECT_EQ(plugin.BKC_OnOpenMail("mail-1"), 0);
        EXPECT_TRUE(HostStub.lastSetTextWasHostBlock);
        return HostStub.viewerBlock;
    }

    // The text of a reply to the mail shown with block above the body
    // "Hello", "", "Bye", as the plug-in leaves it: the client quotes the
    // shown text after its attribution line "suzuki wrote:".
    std::string ReplyText(const std::string& block)
    {
        std::string quoted = "suzuki wrote:\r\n";
        const std::string shown = block + "Hello\r\n\r\nBye\r\n";
        for (std::size_t at = 0; at < shown.size();) {
            const std::size_t end = shown.find("\r\n", at) + 2;
            quoted += "> " + shown.substr(at, end - at);
            at = end;
        }
        HWND window = CreateCompositionWindow(quoted, "text/plain", "To: a\r\n\r\nHello\r\n");
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return "<no composition window>";
        EXPECT_EQ(plugin.BKC_OnOpenCompose(window, 5), 0);
        return FindComposition(window)->text;
    }

    PrivatePlugin plugin;
};
