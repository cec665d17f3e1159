// The sender at a glance: the receiving provider's Authentication-Results as one short line, Reply-To only when it differs.
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/cp932_text.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"

namespace {

// Display options with sender on, shared by the tests below. The three switches a row may vary
// come as arguments; the members set neither here nor by name keep their defaults, the code page
// among them, which is why the expected texts go through Cp932 before they are compared.
DisplayOptions Sender(bool decode = false, bool unfold = false, bool ignoreCase = false)
{
    // Filled by position, so the order here must follow the order in which DisplayOptions declares
    // its members. They are all bool, and two of them swapped would still compile but test the
    // wrong switch.
    DisplayOptions display{decode, unfold, ignoreCase, false};
    display.sender = true;
    return display;
}

// Runs one header through ShowHeaderBlock on a newly installed fake host and returns the bytes the
// host was handed. The tests in this file go through here, so a row needs only its header, names,
// options and expected block.
std::string ShownBlock(const std::string& header, std::vector<const char*> names, const DisplayOptions& display,
                       bool showMissing = false)
{
    FakeHost& host = InstallFakeHost();
    SetExactHeader(host, header);
    // A result of 1 means a block was shown. The check is EXPECT and not ASSERT, so on a failure
    // the function still returns a text, and the caller's own comparison then fails with the name
    // of the row.
    EXPECT_EQ(ShowHeaderBlock("1", names.data(), static_cast<int>(names.size()), showMissing, display,
                              IconvTextConverter, kNewYorkClock),
              1);
    return host.setText;
}

// A Gmail delivery: its own result on top, folded, with the SPF comment of a
// best guess and two DKIM signatures; the ARC copy above it stays as it is.
constexpr const char kGmailHeader[] =
    "Delivered-To: reader@gmail.com\r\n"
    "Received: by 2002:a05:7300:5b8e:b0:13a:1d2e:2f1 with SMTP id r14csp1838123dyc;\r\n"
    "        Mon, 13 Jan 2025 00:41:08 -0800 (PST)\r\n"
    "ARC-Authentication-Results: i=1; mx.google.com;\r\n"
    "       dkim=pass header.i=@example.com header.s=s1 header.b=AbCdEf12;\r\n"
    "       spf=pass (google.com: best guess record for domain of postmaster@mail.example.com designates "
    "2607:f8b0:4864:20::a2f as permitted sender) smtp.mailfrom=postmaster@mail.example.com\r\n"
    "Return-Path: <postmaster@mail.example.com>\r\n"
    "Authentication-Results: mx.google.com;\r\n"
    "       dkim=pass header.i=@example.com header.s=s1 header.b=AbCdEf12;\r\n"
    "       dkim=pass header.i=@amazonses.com header.s=ug7nbtf4gccmlpwj322ax3p6ow6yfsug header.b=GhIjKl34;\r\n"
    "       spf=pass (google.com: best guess record for domain of postmaster@mail.example.com designates "
    "2607:f8b0:4864:20::a2f as permitted sender) smtp.mailfrom=postmaster@mail.example.com;\r\n"
    "       dmarc=pass (p=REJECT sp=REJECT dis=NONE) header.from=example.com\r\n"
    "From: Example News <News@Example.com>\r\n"
    "Reply-To: news@example.COM\r\n"
    "Subject: Weekly\r\n";

// What is left of the topmost result in kGmailHeader: the folds become single spaces, the comments
// in parentheses go, and so do header.s, header.b and the policy notes, which stood inside a
// comment. Both dkim items stay, in their order. The text ends in one CRLF; the rows add the
// second, which closes the block.
constexpr const char kGmailShort[] =
    "Authentication-Results: mx.google.com; dkim=pass header.i=@example.com; dkim=pass header.i=@amazonses.com; "
    "spf=pass smtp.mailfrom=postmaster@mail.example.com; dmarc=pass header.from=example.com\r\n";

// Outlook.com writes no server name, and ";" without a space.
constexpr const char kOutlookHeader[] =
    "Authentication-Results: spf=pass (sender IP is 203.0.113.5)\r\n"
    " smtp.mailfrom=example.com; dkim=none (message not signed)\r\n"
    " header.d=none;dmarc=bestguesspass action=none\r\n"
    " header.from=example.com;compauth=pass reason=109\r\n"
    "From: a@example.com\r\n";

// The receiving provider's result, and one the sender wrote below it.
constexpr const char kForgedHeader[] =
    "authentication-results: mx.example.net; spf=softfail smtp.mailfrom=phish.example; dkim=none\r\n"
    "Received: from phish.example by mx.example.net\r\n"
    "Authentication-Results: mx.paypal.com; dkim=pass header.d=paypal.com; dmarc=pass header.from=paypal.com\r\n"
    "From: service@paypal.com\r\n";

// Each row is one field and the single line it must become. An item keeps its method, its result
// and the properties that name who was checked, such as header.i, header.d, header.from and
// smtp.mailfrom. Items are joined by "; " whatever stood between them, and the line is written
// whole even when the field is folded and unfold is off.
TEST(SenderView, AuthenticationResultsIsTheTopmostFieldShortened)
{
    // The block is written in UTF-8 and converted when compared. Header is a std::string because
    // one row builds its text in a loop.
    struct Case {
        const char* what;
        std::string header;
        std::vector<const char*> names;
        DisplayOptions display;
        std::string block;
    };
    // For example, "dkim=pass header.i=@example.com header.s=s1 header.b=AbCdEf12" becomes
    // "dkim=pass header.i=@example.com". A value ends at a space, a comment or ";" and not at a
    // further "=", so a return path that holds "=" stays whole. A ";" inside quotes or a comment
    // does not end an item. A comment left open runs to the end of the field, so that last item,
    // later ";" included, shows as it stands.
    const Case cases[] = {
        {"Gmail", kGmailHeader, {"Authentication-Results"}, Sender(), std::string(kGmailShort) + "\r\n"},
        {"Gmail, every switch", kGmailHeader, {"authentication-results"}, Sender(true, true, true),
         std::string(kGmailShort) + "\r\n"},
        {"ARC-Authentication-Results stays as stored", kGmailHeader, {"ARC-Authentication-Results"}, Sender(),
         "ARC-Authentication-Results: i=1; mx.google.com;\r\n\r\n"},
        {"Outlook.com, no server name", kOutlookHeader, {"Authentication-Results"}, Sender(),
         "Authentication-Results: spf=pass smtp.mailfrom=example.com; dkim=none header.d=none; "
         "dmarc=bestguesspass header.from=example.com; compauth=pass\r\n\r\n"},
        // Only the forged one matches the chosen name's case; the one on top
        // is shown, in its own case.
        {"the one on top, not the forged one below", kForgedHeader, {"Authentication-Results"}, Sender(),
         "authentication-results: mx.example.net; spf=softfail smtp.mailfrom=phish.example; dkim=none\r\n\r\n"},
        {"every name shows it once", kForgedHeader, {"Authentication-Results", "From", "Authentication-Results"},
         Sender(false, false, true),
         "authentication-results: mx.example.net; spf=softfail smtp.mailfrom=phish.example; dkim=none\r\n"
         "From: service@paypal.com\r\n"
         "authentication-results: mx.example.net; spf=softfail smtp.mailfrom=phish.example; dkim=none\r\n\r\n"},
        {"none", "Authentication-Results: mx.example.org; none\r\n", {"Authentication-Results"}, Sender(),
         "Authentication-Results: mx.example.org; none\r\n\r\n"},
        {"a version after the server name goes", "Authentication-Results: mx.example.org 1; none\r\n",
         {"Authentication-Results"}, Sender(), "Authentication-Results: mx.example.org; none\r\n\r\n"},
        {"smtp.helo only without smtp.mailfrom",
         "Authentication-Results: mx; spf=none smtp.helo=mail.example (no record); "
         "spf=pass smtp.helo=h.example smtp.mailfrom=m.example; spf=pass smtp.mailfrom=m2.example smtp.helo=h2\r\n",
         {"Authentication-Results"}, Sender(),
         "Authentication-Results: mx; spf=none smtp.helo=mail.example; spf=pass smtp.mailfrom=m.example; "
         "spf=pass smtp.mailfrom=m2.example\r\n\r\n"},
        {"reason and quoted values", "Authentication-Results: mx; dkim=fail reason=\"bad; sig\" header.d=\"a b\"\r\n",
         {"Authentication-Results"}, Sender(), "Authentication-Results: mx; dkim=fail header.d=\"a b\"\r\n\r\n"},
        {"property names in any case, spaces around =",
         "Authentication-Results: mx; dmarc = pass Header.From = example.com\r\n", {"Authentication-Results"},
         Sender(), "Authentication-Results: mx; dmarc=pass Header.From=example.com\r\n\r\n"},
        {"property names that end in a capital",
         "Authentication-Results: mx; dkim=pass header.D=example.com header.S=s1 header.I=@example.com\r\n",
         {"Authentication-Results"}, Sender(),
         "Authentication-Results: mx; dkim=pass header.D=example.com header.I=@example.com\r\n\r\n"},
        {"an item that does not read shows as it stands, empty ones go",
         "Authentication-Results: mx;; dkim=pass header.i ;  (only a comment) ; x-odd (note)\r\n",
         {"Authentication-Results"}, Sender(), "Authentication-Results: mx; dkim=pass header.i; x-odd (note)\r\n\r\n"},
        {"a stray ) and an open comment", "Authentication-Results: mx; spf=pass) a=b; dkim=pass (open; dmarc=pass\r\n",
         {"Authentication-Results"}, Sender(),
         "Authentication-Results: mx; spf=pass) a=b; dkim=pass (open; dmarc=pass\r\n\r\n"},
        {"an item that opens with a comment left open", "Authentication-Results: mx; (c) x;\t (open; a=b\r\n",
         {"Authentication-Results"}, Sender(), "Authentication-Results: mx; (c) x; (open; a=b\r\n\r\n"},
        {"an empty field", "Authentication-Results:   \r\n", {"Authentication-Results"}, Sender(),
         "Authentication-Results:\r\n\r\n"},
        {"Gmail's empty return path of a bounce, with its best guess",
         "Authentication-Results: mx.google.com;\r\n       spf=pass (google.com: best guess record for domain of "
         "postmaster@mta.example.com designates 192.0.2.25 as permitted sender) smtp.mailfrom=\r\n",
         {"Authentication-Results"}, Sender(), "Authentication-Results: mx.google.com; spf=pass smtp.mailfrom=\r\n\r\n"},
        {"Outlook.com's From without a domain",
         "Authentication-Results: spf=none (sender IP is 192.0.2.7) smtp.mailfrom=mail.example; dkim=none (message "
         "not signed) header.d=none;dmarc=none action=none header.from=;compauth=fail reason=001\r\n",
         {"Authentication-Results"}, Sender(),
         "Authentication-Results: spf=none smtp.mailfrom=mail.example; dkim=none header.d=none; dmarc=none "
         "header.from=; compauth=fail\r\n\r\n"},
        {"a VERP return path holds an =",
         "Authentication-Results: mx.google.com; spf=pass (google.com: domain of "
         "bounces+848413-e276-reader=gmail.com@sgmail.github.com designates 192.0.2.9 as permitted sender) "
         "smtp.mailfrom=bounces+848413-e276-reader=gmail.com@sgmail.github.com\r\n",
         {"Authentication-Results"}, Sender(),
         "Authentication-Results: mx.google.com; spf=pass "
         "smtp.mailfrom=bounces+848413-e276-reader=gmail.com@sgmail.github.com\r\n\r\n"},
        {"an SRS return path, a comment right after it",
         "Authentication-Results: mx.example.net; spf=pass smtp.mailfrom=SRS0=63fc=V7=example.org=alice@fwd.example"
         "(forwarded) header.d=example.org\r\n",
         {"Authentication-Results"}, Sender(),
         "Authentication-Results: mx.example.net; spf=pass smtp.mailfrom=SRS0=63fc=V7=example.org=alice@fwd.example "
         "header.d=example.org\r\n\r\n"},
        {"the older smtp.mail, which smtp.helo gives way to",
         "Authentication-Results: mail.example.net; spf=pass smtp.mail=sender@example.com smtp.helo=out.example.com; "
         "spf=pass smtp.helo=out.example.com smtp.mail=sender@example.com\r\n",
         {"Authentication-Results"}, Sender(),
         "Authentication-Results: mail.example.net; spf=pass smtp.mail=sender@example.com; "
         "spf=pass smtp.mail=sender@example.com\r\n\r\n"},
        {"an encoded result, decoded first",
         "Authentication-Results: =?utf-8?B?bXguZXhhbXBsZS5uZXQ7IHNwZj1mYWlsIChzZW5kZXIgaXMgMTk4LjUxLjEwMC45KSBzbXRwLm1h"
         "aWxmcm9tPXBoaXNoLmV4YW1wbGU7IGRraW09bm9uZQ==?=\r\n",
         {"Authentication-Results"}, Sender(true),
         "Authentication-Results: mx.example.net; spf=fail smtp.mailfrom=phish.example; dkim=none\r\n\r\n"},
        {"... and as it stands without decode", "Authentication-Results: =?utf-8?Q?mx=3B_spf=3Dpass?=\r\n",
         {"Authentication-Results"}, Sender(), "Authentication-Results: =?utf-8?Q?mx=3B_spf=3Dpass?=\r\n\r\n"},
        {"a field past the 64th line", [] {
             std::string header;
             for (int i = 0; i < 70; ++i) header += "Received: from h" + std::to_string(i) + "\r\n";
             return header + "Authentication-Results: mx; spf=pass (c)\r\n smtp.mailfrom=a.example\r\n"
                             "Authentication-Results: forged; spf=pass\r\n";
         }(),
         {"Authentication-Results"}, Sender(), "Authentication-Results: mx; spf=pass smtp.mailfrom=a.example\r\n\r\n"},
    };
    // Both sides are compared as code page 932 bytes, the form in which the block is handed over.
    // The row's name is printed on a failure, since the rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(ShownBlock(c.header, c.names, c.display), Cp932(c.block)) << c.what;
}

// Reply-To is hidden when each address in it is also in a From field, and shown as soon as one is
// not. Addresses are compared without regard to case, the part before the @ included; display
// names, comments, group names and source routes are left out. A Reply-To that names no address is
// hidden. Where either field cannot be read, Reply-To is shown, so that doubt does not hide a
// difference.
TEST(SenderView, ReplyToShowsOnlyWhenItNamesAnAddressNoFromNames)
{
    // One row gives the two fields together, since From may be missing, repeated or folded. Shown
    // says only whether the line appears; its text is cut out of the fields in the loop below.
    struct Case {
        const char* what;
        std::string fields;  // From and Reply-To
        bool shown;
    };
    const Case cases[] = {
        {"the same address in another case", "From: Shop <Info@Shop.example>\r\nReply-To: info@shop.EXAMPLE\r\n",
         false},
        {"another address", "From: Shop <info@shop.example>\r\nReply-To: support@help.example\r\n", true},
        {"names and comments play no part",
         "From: \"Alice\" <alice@example.org> (work)\r\nReply-To: alice@example.org (Alice A.)\r\n", false},
        {"a list naming one more", "From: a@x.example\r\nReply-To: a@x.example, b@y.example\r\n", true},
        {"a list, all From", "From: a@x.example, b@y.example\r\nReply-To: <B@y.example>, a@X.example\r\n", false},
        {"a group of From's addresses", "From: a@x.example, b@x.example\r\nReply-To: Team: a@x.example, b@x.example;\r\n",
         false},
        {"a group naming another", "From: a@x.example\r\nReply-To: Team: a@x.example, c@x.example;\r\n", true},
        {"an empty group names none", "From: a@x.example\r\nReply-To: undisclosed-recipients:;\r\n", false},
        {"<> names none", "From: a@x.example\r\nReply-To: <>\r\n", false},
        {"<> and another", "From: a@x.example\r\nReply-To: <>, b@y.example\r\n", true},
        {"a second From field names it", "From: a@x.example\r\nFrom: b@x.example\r\nReply-To: b@x.example\r\n", false},
        {"a folded Reply-To is read whole", "From: a@x.example\r\nReply-To: a@x.example,\r\n evil@y.example\r\n", true},
        {"a folded From is read whole", "From: a@x.example,\r\n\tb@x.example\r\nReply-To: b@x.example\r\n", false},
        {"a source route", "From: a@x.example\r\nReply-To: <@relay.example,@r2.example:a@x.example>\r\n", false},
        {"a quoted local part", "From: \"a b\"@x.example\r\nReply-To: \"A B\"@x.example\r\n", false},
        {"an unreadable Reply-To is shown", "From: a@x.example\r\nReply-To: \"a@x.example\r\n", true},
        {"an unreadable From names nothing", "From: a@x.example, (b\r\nReply-To: a@x.example\r\n", true},
        {"no From at all", "Reply-To: a@x.example\r\n", true},
        {"From's display name is no address", "From: a@x.example <b@y.example>\r\nReply-To: a@x.example\r\n", true},
        {"Resent-From is no From", "Resent-From: a@x.example\r\nReply-To: a@x.example\r\n", true},
    };
    for (const Case& c : cases) {
        // Other fields stand above and below, so a folded From or Reply-To has to end where the
        // next field begins. The address in To must not be taken for one of From's or Reply-To's.
        const std::string header = "Subject: s\r\n" + c.fields + "To: r@example.org\r\n";
        // Each row has a Reply-To field, and the text "Reply-To:" occurs just once in it. Without
        // one, find would give npos and substr would throw.
        const std::size_t at = c.fields.find("Reply-To:");
        const std::string replyTo = c.fields.substr(at, c.fields.find("\r\n", at) - at);
        // A hidden Reply-To leaves just the CRLF that closes the block. The rows are plain ASCII,
        // so no conversion is needed here.
        EXPECT_EQ(ShownBlock(header, {"Reply-To"}, Sender()), c.shown ? replyTo + "\r\n\r\n" : "\r\n") << c.what;
    }
}

// Hiding is not the same as missing: with showMissing on, a hidden Reply-To must not turn into an
// empty "Reply-To: " line, which would say that the mail has none. When the line is shown,
// decoding and list shortening treat it as they do without sender.
TEST(SenderView, AHiddenReplyToCountsAsMatchedAndTheOtherSwitchesStillApply)
{
    // Here a row carries its whole DisplayOptions and showMissing, because the tests above leave
    // both the list switches and the placeholder alone.
    struct Case {
        const char* what;
        std::string header;
        std::vector<const char*> names;
        DisplayOptions display;
        bool showMissing;
        std::string block;  // UTF-8
    };
    // Lists are cut to one address, and names match in any case. Unfold and decode stay off; the
    // row that needs decode turns it on in a copy.
    DisplayOptions listed = Sender(false, false, true);
    listed.shortLists = true;
    listed.listLength = 1;
    // The field name is in lower case and its address in capitals. The first row therefore needs
    // ignoreCase to find the field, and the caseless address comparison to hide it. With the
    // default options the same field is found by its exact name and shown unchanged.
    const std::string header = "From: Shop <info@shop.example>\r\nreply-to: INFO@shop.example\r\nTo: r@x\r\n";
    const Case cases[] = {
        {"no placeholder for a hidden Reply-To", header, {"Reply-To", "X-Missing"}, Sender(false, false, true), true,
         "X-Missing: \r\n\r\n"},
        {"off: shown as before", header, {"reply-to"}, DisplayOptions{}, true, "reply-to: INFO@shop.example\r\n\r\n"},
        {"shown, shortened and decoded",
         "From: a@x\r\nReply-To: =?UTF-8?B?6Yi05pyo?= <s@y>,\r\n b@y, c@y\r\n", {"Reply-To"}, [&] {
             // Works on a copy, although the lambda captures by reference, so listed itself stays
             // without decode. The field has three addresses: the first stays, and the other two
             // become the count in "他2件". Those two stand on the folded line, so the shortening
             // reads the whole field even with unfold off.
             DisplayOptions display = listed;
             display.decode = true;
             return display;
         }(),
         false, "Reply-To: 鈴木 <s@y> 他2件\r\n\r\n"},
        {"shown, folded, its first line without unfold", "From: a@x\r\nReply-To: a@x,\r\n b@y\r\n", {"Reply-To"},
         Sender(), false, "Reply-To: a@x,\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownBlock(c.header, c.names, c.display, c.showMissing), Cp932(c.block)) << c.what;
}

// Hostile fields come back in time linear in their size, and nesting costs
// no stack.
TEST(SenderView, SurvivesHostileFields)
{
    // 10,485,760 bytes without a space, ";" or parenthesis. It can therefore stand as one comment,
    // one word or the inside of an open quote, depending on what a row puts around it.
    const std::string huge = std::string(10 * 1024 * 1024, 'x');
    // The input and its expected line are built side by side, one item for each pass of the loop,
    // so their counts cannot drift apart.
    std::string manyItems = "Authentication-Results: mx";
    std::string manyShown = "Authentication-Results: mx";
    for (int i = 0; i < 100000; ++i) {
        // No space follows ";", and each item has a property and a comment that must go.
        // "dkim=pass header.s=s header.d=d (c)" becomes "dkim=pass header.d=d", so there is work
        // to do in each of the 100,000 items.
        manyItems += ";dkim=pass header.s=s header.d=d (c)";
        manyShown += "; dkim=pass header.d=d";
    }
    // None of the million parentheses is closed, so "; dkim=pass" belongs to the comment and not
    // to an item of its own. The item cannot be read and must come back byte for byte.
    const std::string openComments = "spf=pass " + std::string(1000000, '(') + "; dkim=pass";
    std::string manyFrom = "From: ";
    std::string manyReplyTo = "Reply-To: ";
    // The same 10,000 addresses go into both fields. Comparing each with each would take up to 100
    // million comparisons, so this shows whether From's addresses are looked up in some quicker
    // way.
    for (int i = 0; i < 10000; ++i) {
        const std::string address = "user" + std::to_string(i) + "@example.org";
        manyFrom += (i == 0 ? "" : ", ") + address;
        manyReplyTo += (i == 0 ? "" : ",\r\n ") + std::string(i % 2 == 0 ? "U" : "u") + address.substr(1);
    }
    // A single name is enough for each row, and the expected block is compared without conversion,
    // as it is all ASCII.
    struct Case {
        const char* what;
        std::string header;
        const char* name;
        std::string block;
    };
    const Case cases[] = {
        {"a 10 MB comment", "Authentication-Results: mx; spf=pass (" + huge + ") smtp.mailfrom=a\r\n",
         "Authentication-Results", "Authentication-Results: mx; spf=pass smtp.mailfrom=a\r\n\r\n"},
        {"a 10 MB word", "Authentication-Results: " + huge + "\r\n", "Authentication-Results",
         "Authentication-Results: " + huge + "\r\n\r\n"},
        {"100,000 items", manyItems + "\r\n", "Authentication-Results", manyShown + "\r\n\r\n"},
        {"a million open parentheses", "Authentication-Results: mx; " + openComments + "\r\n",
         "Authentication-Results", "Authentication-Results: mx; " + openComments + "\r\n\r\n"},
        {"a million nested and closed",
         "Authentication-Results: mx; spf=pass " + std::string(1000000, '(') + std::string(1000000, ')') + "\r\n",
         "Authentication-Results", "Authentication-Results: mx; spf=pass\r\n\r\n"},
        {"an open quote", "Authentication-Results: mx; spf=pass smtp.mailfrom=\"a; " + huge + "\r\n",
         "Authentication-Results", "Authentication-Results: mx; spf=pass smtp.mailfrom=\"a; " + huge + "\r\n\r\n"},
        {"10,000 From addresses, all in Reply-To", manyFrom + "\r\n" + manyReplyTo + "\r\n", "Reply-To", "\r\n"},
        {"... and one more", manyFrom + "\r\n" + manyReplyTo + ", other@example.org\r\n", "Reply-To",
         "Reply-To: User0@example.org,\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const std::string shown = ShownBlock(c.header, {c.name}, Sender());
        // The sizes come first, as they are short to print and tell whether text was lost or
        // added. The texts themselves are compared through EXPECT_TRUE, because EXPECT_EQ would
        // write megabytes into the log on a failure.
        EXPECT_EQ(shown.size(), c.block.size()) << c.what;
        EXPECT_TRUE(shown == c.block) << c.what;
    }
}

}  // namespace
