// A chosen name ending in "*" stands for every field whose name begins with what is before it.
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/block_cases.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"

namespace {

// Lines "<prefix><first>: v" up to "<prefix><last>: v", each with CRLF.
std::string Numbered(const std::string& prefix, int first, int last)
{
    std::string lines;
    // Both ends count: Numbered("F", 1, 70) is seventy lines, F1 to F70, each with the value v. A
    // first above last gives an empty string.
    for (int i = first; i <= last; ++i) lines += prefix + std::to_string(i) + ": v\r\n";
    return lines;
}

// A spam filter's four fields, one of them folded, beside a field of the
// same beginning without the hyphen, another filter's, and a line without a
// colon, which is no field.
constexpr const char kSpamHeader[] =
    "Received: from mx by mail\r\n"
    "X-Spam-Broken\r\n"
    "X-Spam-Checker-Version: SpamAssassin 3.4.6\r\n"
    "X-Spam-Flag: NO\r\n"
    "X-Spam: yes\r\n"
    "X-Spamd-Result: default: False\r\n"
    "X-Spam-Status: No, score=-0.1 tests=DKIM_SIGNED,\r\n"
    "\tDKIM_VALID autolearn=ham\r\n"
    "Subject: Hello\r\n"
    "X-Spam-Score: -0.1\r\n";
// What "X-Spam-*" picks from kSpamHeader with no switch on: the first line of each field, so the
// Status line ends at its comma. The CRLF that closes a block is not part of it, since some cases
// put more lines after these; each case adds its own.
constexpr const char kSpamFields[] =
    "X-Spam-Checker-Version: SpamAssassin 3.4.6\r\n"
    "X-Spam-Flag: NO\r\n"
    "X-Spam-Status: No, score=-0.1 tests=DKIM_SIGNED,\r\n"
    "X-Spam-Score: -0.1\r\n";

// Subject stands between the List- fields, so a pattern has to gather fields that are not
// neighbours. The continuation of List-Unsubscribe holds a colon (" <mailto:"), which makes it
// look like a field of its own; "*" must still pass over it.
constexpr const char kListHeader[] =
    "From: dev@lists.example.org\r\n"
    "List-Id: Developers <dev.lists.example.org>\r\n"
    "List-Unsubscribe: <https://lists.example.org/options/dev>,\r\n"
    " <mailto:dev-request@lists.example.org?subject=unsubscribe>\r\n"
    "Subject: [dev] Release\r\n"
    "List-Archive: <https://lists.example.org/archives/dev>\r\n"
    "List-Post: <mailto:dev@lists.example.org>\r\n"
    "List-Help: <mailto:dev-request@lists.example.org?subject=help>\r\n";

// Fields whose views change them: two results (the top one is the
// provider's), a Reply-To that repeats From, a long list, a date.
constexpr const char kViewsHeader[] =
    "Authentication-Results: mx.example.com; spf=pass (sender ok) smtp.mailfrom=example.com\r\n"
    "Authentication-Results: relay.example.net; dkim=fail header.d=example.net\r\n"
    "From: a@example.com\r\n"
    "Reply-To: A <a@example.com>\r\n"
    "To: a@x, b@x, c@x, d@x, e@x\r\n"
    "Date: Mon, 21 Dec 2026 09:00:00 -0800\r\n";
// The top result as its view shows it, without the "(sender ok)" comment. The result of
// relay.example.net below it has no line in the expected block at all.
constexpr const char kShortResults[] = "Authentication-Results: mx.example.com; spf=pass smtp.mailfrom=example.com\r\n";

// A pattern matches the other way round from a plain name. A plain name takes lines whose field
// name is a leading part of it, so "X-Spam-Level" also takes "X-Spam:" and "X-Spam-:". A pattern
// takes lines whose field name starts with the text before the "*", so "X-Spam-*" takes "X-Spam-:"
// and "X-Spam-Status:" but not "X-Spam:". One case chooses both to keep the two rules apart.
TEST(NamePattern, StandsForEveryFieldWhoseNameBeginsWithItsLead)
{
    const DisplayOptions kPlain{};
    // The initializers go by position: the second member unfolds and the third ignores letter
    // case. A member added before these would silently change what the cases test.
    const DisplayOptions kUnfold{false, true, false, false};
    const DisplayOptions kIgnoreCase{false, false, true, false};
    // With these four on, Authentication-Results shrinks to kShortResults and the Reply-To that
    // repeats From is hidden. A hidden field still counts as found: "Reply-*" with placeholders on
    // gives a block of nothing but the closing CRLF.
    DisplayOptions views{};
    // 09:00 at -0800 is 17:00 UTC, which the New York clock shows as 12:00; that time is added in
    // brackets after the date as written.
    views.localDate = true;
    // The five addresses of To become the first three "and 2 more".
    views.shortLists = true;
    views.countInEnglish = true;
    views.sender = true;
    const std::string below64 = Numbered("F", 1, 70);
    // With the "*" the pattern is 2,046 bytes long. Its case also holds a name one byte shorter
    // and a line of the bare lead without a colon; neither may match.
    const std::string lead2045(2045, 'L');
    std::string folded70;
    for (int i = 0; i < 70; ++i) folded70 += "\tby relay\r\n";
    const BlockCase cases[] = {
        {"a spam filter's fields, first lines, in header order", kSpamHeader, {"X-Spam-*"}, false, kPlain,
         std::string(kSpamFields) + "\r\n"},
        {"... the folded one unfolded", kSpamHeader, {"X-Spam-*"}, false, kUnfold,
         "X-Spam-Checker-Version: SpamAssassin 3.4.6\r\nX-Spam-Flag: NO\r\n"
         "X-Spam-Status: No, score=-0.1 tests=DKIM_SIGNED,\tDKIM_VALID autolearn=ham\r\nX-Spam-Score: -0.1\r\n\r\n"},
        {"without the hyphen, X-Spam and X-Spamd too", kSpamHeader, {"X-Spam*"}, false, kPlain,
         "X-Spam-Checker-Version: SpamAssassin 3.4.6\r\nX-Spam-Flag: NO\r\nX-Spam: yes\r\n"
         "X-Spamd-Result: default: False\r\nX-Spam-Status: No, score=-0.1 tests=DKIM_SIGNED,\r\n"
         "X-Spam-Score: -0.1\r\n\r\n"},
        {"at its place in the chosen order", kListHeader, {"Subject", "List-*", "From"}, false, kPlain,
         "Subject: [dev] Release\r\nList-Id: Developers <dev.lists.example.org>\r\n"
         "List-Unsubscribe: <https://lists.example.org/options/dev>,\r\n"
         "List-Archive: <https://lists.example.org/archives/dev>\r\nList-Post: <mailto:dev@lists.example.org>\r\n"
         "List-Help: <mailto:dev-request@lists.example.org?subject=help>\r\nFrom: dev@lists.example.org\r\n\r\n"},
        {"letter case matters", std::string(kSpamHeader) + below64 + "x-spam-late: 1\r\n", {"x-spam-*"}, true, kPlain,
         "x-spam-late: 1\r\n\r\n"},
        {"... unless ignoring case, on both sides of line 64", std::string(kSpamHeader) + below64 + "x-spam-late: 1\r\n",
         {"x-spam-*"}, true, kIgnoreCase, std::string(kSpamFields) + "x-spam-late: 1\r\n\r\n"},
        {"the 65th field is left out, the next name keeps its own", Numbered("X-Spam-", 1, 70) + "To: t\r\n",
         {"X-Spam-*", "To"}, false, kPlain, Numbered("X-Spam-", 1, 64) + "To: t\r\n\r\n"},
        {"fields below line 64, in header order", "X-Spam-Flag: NO\r\n" + below64 + "X-Spam-Score: 1\r\n",
         {"X-Spam-*"}, false, kPlain, "X-Spam-Flag: NO\r\nX-Spam-Score: 1\r\n\r\n"},
        {"... the lead itself once there, not a shorter name, not a continuation line; a name keeps its rule",
         below64 + "X-Spam: yes\r\nX-Spam-: bare\r\nX-Spam-Broken\r\nX-Spam-Status: No,\r\n\tX-Spam-Fake: 1\r\n",
         {"X-Spam-*", "X-Spam-Level"}, true, kPlain,
         "X-Spam-: bare\r\nX-Spam-Status: No,\r\nX-Spam: yes\r\nX-Spam-: bare\r\n\r\n"},
        {"a field chosen by its name and by a pattern shows at both places", kSpamHeader, {"X-Spam-Flag", "X-Spam-*"},
         false, kPlain, "X-Spam-Flag: NO\r\nX-Spam: yes\r\n" + std::string(kSpamFields) + "\r\n"},
        {"the placeholder is the pattern as typed", kListHeader, {"X-Spam-*", "List-Id"}, true, kPlain,
         "X-Spam-*: \r\nList-Id: Developers <dev.lists.example.org>\r\n\r\n"},
        {"* alone: every field, its first line", kListHeader + std::string(": odd\r\n"), {"*"}, false, kPlain,
         "From: dev@lists.example.org\r\nList-Id: Developers <dev.lists.example.org>\r\n"
         "List-Unsubscribe: <https://lists.example.org/options/dev>,\r\nSubject: [dev] Release\r\n"
         "List-Archive: <https://lists.example.org/archives/dev>\r\nList-Post: <mailto:dev@lists.example.org>\r\n"
         "List-Help: <mailto:dev-request@lists.example.org?subject=help>\r\n: odd\r\n\r\n"},
        {"... below line 64, with a continuation line holding a colon", "Received: a\r\n" + folded70 +
         "To: t\r\n\tat 10:00\r\nno colon\r\n", {"*"}, false, kPlain, "Received: a\r\nTo: t\r\n\r\n"},
        {"a * inside a name is an ordinary character, the prefix rule stays",
         "X-Spam-Flag: NO\r\nX-*-Flag: a\r\nX-*: b\r\n", {"X-*-Flag"}, false, kPlain, "X-*-Flag: a\r\nX-*: b\r\n\r\n"},
        {"each line shown as its own name says", kViewsHeader, {"*", "Authentication-Results"}, false, views,
         std::string(kShortResults) + "From: a@example.com\r\nTo: a@x, b@x, c@x and 2 more\r\n"
         "Date: Mon, 21 Dec 2026 09:00:00 -0800 (2026/12/21 12:00)\r\n" + kShortResults + "\r\n"},
        {"a hidden Reply-To counts as found", kViewsHeader, {"Reply-*"}, true, views, "\r\n"},
        {"* alone on 10,000 fields shows the first 64", Numbered("F", 1, 10000), {"*"}, true, kPlain,
         Numbered("F", 1, 64) + "\r\n"},
        {"a pattern of 2,046 bytes", lead2045 + "a: 1\r\n" + below64 + lead2045 + ":\r\n" + lead2045.substr(1) + ": 3\r\n" +
         lead2045 + "\r\n", {lead2045 + "*"}, false, kPlain, lead2045 + "a: 1\r\n" + lead2045 + ":\r\n\r\n"},
        {"a colon, a space or a tab before the * matches nothing",
         "X-Spam:*: 1\r\nX-Spam *: 2\r\nX-Spam x: 3\r\n" + below64 + "X-Spam:*: 1\r\nX-Spam x: 3\r\n\tx: 4\r\n",
         {"X-Spam:*", "X-Spam *", "\t*", ":*"}, true, kPlain, "X-Spam:*: \r\nX-Spam *: \r\n\t*: \r\n:*: \r\n\r\n"},
    };
    ExpectBlocks(cases);
}

// Sixteen names and sixteen patterns fill the selection of 32, so an entry that took its
// neighbour's lines would show up as a block in the wrong order.
TEST(NamePattern, NamesAndPatternsMixedUpToTheSelectionsThirtyTwo)
{
    // N<i>x and P<i>-* for i = 1..16, alternating; each pattern's two fields
    // stand around its name's line, the later ones past line 64.
    std::string header = Numbered("F", 1, 30);
    std::vector<std::string> held;
    std::string expected;
    for (int i = 1; i <= 16; ++i) {
        const std::string n = std::to_string(i);
        header += "P" + n + "-a: x\r\nN" + n + "x: y\r\nP" + n + "-b: z\r\n";
        held.push_back("N" + n + "x");
        held.push_back("P" + n + "-*");
        // The block follows the chosen order, so the name's line comes before both lines of the
        // pattern, though it stands between them in the header.
        expected += "N" + n + "x: y\r\nP" + n + "-a: x\r\nP" + n + "-b: z\r\n";
    }
    // The pointers are taken once held is complete. Another push_back could move the strings and
    // leave earlier pointers dangling.
    std::vector<const char*> names;
    for (const std::string& name : held) names.push_back(name.c_str());
    // The chosen names are spelled as in the header, so both ways of matching must give the same
    // block.
    for (bool ignoreCase : {false, true}) {
        FakeHost& host = InstallFakeHost();
        SetExactHeader(host, header);
        ::ShowHeaderBlock("1", names.data(), 32, true, DisplayOptions{false, false, ignoreCase, false},
                          IconvTextConverter, kNewYorkClock);
        // Placeholders are on, so a name or pattern that found nothing would add a line here and
        // fail the comparison.
        EXPECT_EQ(host.setText, expected + "\r\n") << ignoreCase;
    }
}

}  // namespace
