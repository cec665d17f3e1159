// Long address fields in the viewer block: the first few addresses and the count of the rest.
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/native/cp932_text.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"

namespace {

// Runs whole header blocks through ShowHeaderBlock on a fake host and compares the text it sets,
// to pin how address fields are cut to their first addresses plus a count of the rest. ShortLists
// builds the options and ShownField turns one field into the block's text; the tests feed both
// from tables or small loops. Expected texts are written in UTF-8 and pass through Cp932 where
// they may hold Japanese, since the block's text is compared in code page 932 bytes.
DisplayOptions ShortLists(int listLength, bool unfold = false, bool decode = false, bool english = false)
{
    // The parameters take unfold before decode, the initializer decode before unfold:
    // ShortLists(2, true) turns on unfold, ShortLists(2, false, true) decode.
    DisplayOptions display{decode, unfold, false, false};
    display.shortLists = true;
    display.listLength = listLength;
    // Words the rest as "and 2 more" instead of "他2件".
    display.countInEnglish = english;
    return display;
}

// The block's one line for a header of one field, chosen by its own name.
std::string ShownField(const std::string& field, const DisplayOptions& display, const char* name = "To")
{
    FakeHost& host = InstallFakeHost();
    // The unchosen X-After line bounds the field, so a folded list has to stop there and X-After
    // must not show up in the result.
    SetExactHeader(host, field + "\r\nX-After: x\r\n");
    const char* names[] = {name};
    // ASSERT_EQ would not compile in a function that returns a string; after a failure here the
    // text is still returned and compared by the caller.
    EXPECT_EQ(ShowHeaderBlock("1", names, 1, false, display, IconvTextConverter, kNewYorkClock), 1) << field;
    return host.setText;
}

// The cut comes after the Nth address, and what precedes it keeps its own spacing and commas. A
// field with no more than N addresses, or with unbalanced quotes, parentheses or brackets, is
// expected whole.
TEST(ShortLists, SplitsTheBodyAtCommasOutsideQuotesCommentsAndBrackets)
{
    struct Case {
        const char* what;
        std::string field;
        int listLength;
        std::string shown;  // UTF-8, without the line's CRLF
    };
    // Addresses count, not commas. In "a@x, , \t,b@x,, c@x," with N = 2 the blanks between commas
    // count nothing, so the cut falls after b@x and c@x alone is the rest: 他1件. Groups count by
    // their members: "List 1: a@x, b@x; List 2: c@x, d@x; e@x, f@x" has six, so N = 3 cuts after
    // c@x, inside the second group, and leaves 3. A cut after a group's last member drops its ";"
    // too.
    const Case cases[] = {
        {"four addresses, three shown", "To: a@x, b@x, c@x, d@x", 3, "To: a@x, b@x, c@x 他1件"},
        {"exactly N: whole", "To: a@x, b@x, c@x", 3, "To: a@x, b@x, c@x"},
        {"exactly N and a comma after them: whole", "To: a@x, b@x, c@x,", 3, "To: a@x, b@x, c@x,"},
        {"N + 1", "To: a@x, b@x", 1, "To: a@x 他1件"},
        {"a quoted comma", "To: \"Doe, John\" <j@x>, b@x", 1, "To: \"Doe, John\" <j@x> 他1件"},
        {"a quoted comma, one item", "To: \"Doe, John\" <j@x>", 1, "To: \"Doe, John\" <j@x>"},
        {"an escaped quote inside quotes", "To: \"a\\\", b\" <a@x>, c@x", 1, "To: \"a\\\", b\" <a@x> 他1件"},
        {"a comment's comma, nested, with an escaped paren",
         "To: a@x (one, (two, \\) three), four), b@x, c@x", 2, "To: a@x (one, (two, \\) three), four), b@x 他1件"},
        {"a source route's commas", "To: <@a.example,@b.example:x@c.example>, d@x", 1,
         "To: <@a.example,@b.example:x@c.example> 他1件"},
        {"empty items are not counted", "To: a@x, , \t,b@x,, c@x,", 2, "To: a@x, , \t,b@x 他1件"},
        {"a group's members are items", "To: Team: a@x, b@x;, c@x", 1, "To: Team: a@x 他2件"},
        {"two groups and two more: six mailboxes", "To: List 1: a@x, b@x; List 2: c@x, d@x; e@x, f@x", 3,
         "To: List 1: a@x, b@x; List 2: c@x 他3件"},
        {"six mailboxes, five shown", "To: List 1: a@x, b@x; List 2: c@x, d@x; e@x, f@x", 5,
         "To: List 1: a@x, b@x; List 2: c@x, d@x; e@x 他1件"},
        {"six mailboxes, six shown: whole", "To: List 1: a@x, b@x; List 2: c@x, d@x; e@x, f@x", 6,
         "To: List 1: a@x, b@x; List 2: c@x, d@x; e@x, f@x"},
        {"the cut at a group's closing ;", "To: Team: a@x, b@x;, c@x", 2, "To: Team: a@x, b@x 他1件"},
        {"an empty group counts none", "To: undisclosed-recipients:;", 1, "To: undisclosed-recipients:;"},
        {"an empty group before the list", "To: undisclosed-recipients:;, a@x, b@x", 1,
         "To: undisclosed-recipients:;, a@x 他1件"},
        {"an empty group inside the list", "Cc: a@x, Empty:;, b@x", 1, "Cc: a@x 他1件"},
        {"an empty group without its ;", "To: a@x, Undisclosed recipients:, b@x", 1, "To: a@x 他1件"},
        {"RFC 5322's group with a comment after its ;",
         "To: A Group(Some people) :Chris Jones <c@(Chris's host.)public.example>, joe@example.org, "
         "John <jdoe@one.test> (my dear friend); (the end of the group)", 3,
         "To: A Group(Some people) :Chris Jones <c@(Chris's host.)public.example>, joe@example.org, "
         "John <jdoe@one.test> (my dear friend); (the end of the group)"},
        {"a comment as the last item", "To: a@x, b@x, c@x, (nobody)", 3, "To: a@x, b@x, c@x, (nobody)"},
        {"a comment between two commas", "To: a@x, (nobody), b@x, c@x", 3, "To: a@x, (nobody), b@x, c@x"},
        {"a group of only a comment", "Cc: a@x, Hidden recipients :(nobody(that I know))  ;, b@x", 1, "Cc: a@x 他1件"},
        {"a comment before an address is part of it", "To: (Chris) c@x, (Joe) j@x", 1, "To: (Chris) c@x 他1件"},
        {"; between addresses, as some mailers write", "To: a@x; b@x; c@x", 1, "To: a@x 他2件"},
        {"a quoted colon is no group", "To: \"Re: x, y\" <a@x>, b@x", 1, "To: \"Re: x, y\" <a@x> 他1件"},
        {"an unbalanced quote: whole", "To: \"a, b@x, c@x", 1, "To: \"a, b@x, c@x"},
        {"an unclosed comment: whole", "To: (a, b@x, c@x", 1, "To: (a, b@x, c@x"},
        {"a stray closing paren: whole", "To: a@x), b@x, c@x", 1, "To: a@x), b@x, c@x"},
        {"a stray closing bracket: whole", "To: a@x>, b@x, c@x", 1, "To: a@x>, b@x, c@x"},
        {"an unclosed bracket: whole", "To: <a@x, b@x, c@x", 1, "To: <a@x, b@x, c@x"},
        {"list length 99", "To: " + [] {
             // Builds a0@x to a99@x, 100 addresses, one more than the largest length that is taken
             // as given.
             std::string list = "a0@x";
             for (int i = 1; i < 100; ++i) list += ", a" + std::to_string(i) + "@x";
             return list;
         }(),
         99, ""},
        {"a non-address field with commas", "Subject: a, b, c, d", 1, "Subject: a, b, c, d"},
        {"a folded list is read whole without unfold", "To: a@x,\r\n b@x,\r\n\tc@x", 2, "To: a@x, b@x 他1件"},
        {"a folded list, shorter than N, joined", "To: a@x,\r\n b@x", 3, "To: a@x, b@x"},
    };
    for (const Case& c : cases) {
        std::string expected = c.shown;
        // An empty shown marks the length 99 case, whose text is built here: a0@x to a98@x are the
        // 99 shown, and a99@x is the one counted.
        if (expected.empty()) {
            expected = "To: a0@x";
            for (int i = 1; i < 99; ++i) expected += ", a" + std::to_string(i) + "@x";
            expected += " 他1件";
        }
        // rfind from position 0 tests only the start of the field. The chosen name has to fit the
        // field, or the block would have no line to compare.
        const char* name = c.field.rfind("Subject", 0) == 0 ? "Subject" : c.field.rfind("Cc", 0) == 0 ? "Cc" : "To";
        // The first CRLF ends the field's line; the second is the empty line that closes the
        // block.
        EXPECT_EQ(ShownField(c.field, ShortLists(c.listLength), name), Cp932(expected + "\r\n\r\n")) << c.what;
    }
}

// With five addresses the fallback of three is visible as three shown and 他2件.
TEST(ShortLists, ListLengthOutsideOneToNinetyNineShowsThree)
{
    const std::string field = "Cc: a@x, b@x, c@x, d@x, e@x";
    // 0 and 100 lie just outside the range. 0 is also what the settings file yields when
    // listlength is missing or not a number.
    for (int listLength : {0, 100, -1, 1000}) {
        EXPECT_EQ(ShownField(field, ShortLists(listLength), "Cc"), Cp932("Cc: a@x, b@x, c@x 他2件\r\n\r\n"))
            << listLength;
    }
}

// Shortening depends on the name in the mail's line, compared whole and without regard to case.
// X-To, Toward and Resent-Date resemble address fields but keep their commas and full text.
TEST(ShortLists, TheLinesOwnNameDecidesInAnyCase)
{
    struct Case {
        std::string field;
        // The name the user picked, which decides only whether the line is shown, not whether it
        // is shortened.
        const char* chosen;
        bool shortened;
    };
    const Case cases[] = {
        {"from: a@x, b@x", "From", true},          {"SENDER: a@x, b@x", "Sender", true},
        {"Reply-to: a@x, b@x", "Reply-To", true},  {"TO: a@x, b@x", "To", true},
        {"cC: a@x, b@x", "Cc", true},              {"Bcc: a@x, b@x", "Bcc", true},
        {"Resent-From: a@x, b@x", "Resent-From", true}, {"resent-sender: a@x, b@x", "Resent-Sender", true},
        {"Resent-To: a@x, b@x", "Resent-To", true}, {"RESENT-CC: a@x, b@x", "Resent-Cc", true},
        {"Resent-Bcc: a@x, b@x", "Resent-Bcc", true},
        // The line "To:" matches the chosen name "Tofu" and is still a To.
        {"To: a@x, b@x", "Tofu", true},
        {"X-To: a@x, b@x", "X-To", false},         {"Toward: a@x, b@x", "Toward", false},
        {"Resent-Date: a, b", "Resent-Date", false},
    };
    for (const Case& c : cases) {
        DisplayOptions display = ShortLists(1);
        // Some lines differ from the chosen name in case, such as "SENDER:" for "Sender", and must
        // still be found.
        display.ignoreCase = true;
        // Taken from the line and not from chosen, so the expected text keeps the mail's spelling:
        // "cC: a@x 他1件" for the chosen "Cc".
        const std::string name = c.field.substr(0, c.field.find(':'));
        const std::string expected = c.shortened ? name + ": a@x 他1件" : c.field;
        EXPECT_EQ(ShownField(c.field, display, c.chosen), Cp932(expected + "\r\n\r\n")) << c.field;
    }
}

// Unfolding, decoding and the English count must leave the choice of the cut unchanged. In the
// decoding case the commas in "Doe, John" and "鈴木, 一郎" appear only once the encoded words are
// read, so the field still has three addresses: two shown, one counted.
TEST(ShortLists, WorksWithTheOtherSwitches)
{
    struct Case {
        const char* what;
        std::string field;
        DisplayOptions display;
        std::string shown;  // UTF-8
    };
    const Case cases[] = {
        {"unfold on too", "To: a@x,\r\n b@x,\r\n c@x", ShortLists(2, true), "To: a@x, b@x 他1件"},
        {"an empty line inside the folded list, below line 64", [] {
             std::string above;
             for (int i = 1; i <= 70; ++i) above += "X-" + std::to_string(i) + ": v\r\n";
             return above + "To: a@x,\r\n\r\n b@x,\r\n c@x";
         }(),
         ShortLists(2), "To: a@x, b@x 他1件"},
        {"decoded names holding a comma do not split",
         "To: =?UTF-8?Q?Doe=2C_John?= <j@x>, =?UTF-8?B?6Yi05pyoLCDkuIDpg44=?= <s@x>, c@x", ShortLists(2, false, true),
         "To: \"Doe, John\" <j@x>, \"鈴木, 一郎\" <s@x> 他1件"},
        {"decoded, exactly N", "To: =?UTF-8?Q?Doe=2C_John?= <j@x>", ShortLists(1, false, true),
         "To: \"Doe, John\" <j@x>"},
        {"the count in English", "To: a@x, b@x, c@x, d@x, e@x", ShortLists(3, false, false, true),
         "To: a@x, b@x, c@x and 2 more"},
        {"a count of many digits", "To: a@x" + std::string(", b@x") + [] {
             // a@x, one b@x and these 12344 make 12346 addresses; one is shown, so the count has
             // to print all five digits of 12345.
             std::string more;
             for (int i = 0; i < 12344; ++i) more += ",b@x";
             return more;
         }(),
         ShortLists(1, false, false, true), "To: a@x and 12345 more"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownField(c.field, c.display), Cp932(c.shown + "\r\n\r\n")) << c.what;
}

// With both the switch and unfold off, a folded field shows its first physical line only, trailing
// comma included, and no count is added.
TEST(ShortLists, OffLeavesEveryFieldAsItWas)
{
    const std::string field = "To: a@x,\r\n b@x, c@x, d@x, e@x";
    DisplayOptions off = ShortLists(1);
    // listLength stays 1 here, so the test also shows that a length alone shortens nothing.
    off.shortLists = false;
    EXPECT_EQ(ShownField(field, off), "To: a@x,\r\n\r\n");
    // Default options must give the same text as a length set with the switch off.
    EXPECT_EQ(ShownField(field, DisplayOptions{}), "To: a@x,\r\n\r\n");
}

}  // namespace
