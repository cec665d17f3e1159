// Decoded address fields in the viewer block: a decoded name stays a name, an address stays as stored.
#include "text/viewer/viewer_block.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/native/cp932_text.h"
#include "tests/support/fake_host.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"

namespace {

// The block's one line for a header of one field, chosen by its own name,
// decoded into codePage.
std::string DecodedField(const std::string& field, int codePage = 932)
{
    // Each call starts on a fresh fake host, so the text read back at the end belongs to this
    // field and not to a row before it.
    FakeHost& host = InstallFakeHost();
    // A second field follows the one under test, so the block also has to leave X-After out: it is
    // in the header but not among the names chosen.
    SetExactHeader(host, field + "\r\nX-After: x\r\n");
    // The name is taken as the row writes it, up to the first colon, so the RESENT-FROM row asks
    // for "RESENT-FROM" and expects that spelling back.
    const std::string name = field.substr(0, field.find(':'));
    // The array holds a pointer into name, so name has to stay alive and unchanged until the block
    // has been built.
    const char* names[] = {name.c_str()};
    DisplayOptions decode{true, false, false, false};
    decode.codePage = codePage;
    // A failed check here does not end the function. The block is still returned and compared, so
    // one bad row can report both the result and the text.
    EXPECT_EQ(ShowHeaderBlock("1", names, 1, false, decode, IconvTextConverter, kNewYorkClock), 1) << field;
    return host.setText;
}

TEST(AddressWords, ADecodedNameStaysANameAndAnAddressStaysAsStored)
{
    // The field goes to the viewer byte for byte, while the expected text is UTF-8 and is
    // converted before the comparison. A row can therefore hold raw code page 932 bytes in its
    // field, such as \x81\x40, and still spell its result in readable characters.
    struct Case {
        const char* what;
        std::string field;
        std::string shown;  // UTF-8, without the line's CRLF
    };
    // Quotes are added where the decoded name holds a special character, and a quote or backslash
    // in it gets a backslash in front. In the "only specials" row =22=5C=40 decodes to three
    // characters, a quote, a backslash and an @. The first two are escaped, the @ is not, and a
    // pair of quotes goes around the whole. Specials are judged by character and not by byte: 表
    // and ソ end in the byte 5C in code page 932, yet neither is quoted or escaped for it.
    const Case cases[] = {
        {"a name that reads as an address is quoted",
         "From: =?utf-8?B?U3VwcG9ydCA8bWF0aC5raWNodXVAaG90bWFpbC5jb20+?= <math.kichuu@klxbn.onmicrosoft.com>",
         "From: \"Support <math.kichuu@hotmail.com>\" <math.kichuu@klxbn.onmicrosoft.com>"},
        {"a comma in a name", "To: =?UTF-8?B?Rm9vLCBCYXI=?= <foo.bar@example.com>",
         "To: \"Foo, Bar\" <foo.bar@example.com>"},
        {"an @ in a name", "Reply-To: =?UTF-8?Q?service=40paypal.com?= <x@evil.example>",
         "Reply-To: \"service@paypal.com\" <x@evil.example>"},
        {"a name already quoted gets no second pair", "Cc: \"=?UTF-8?B?Rm9vLCBCYXI=?=\" <foo.bar@example.com>",
         "Cc: \"Foo, Bar\" <foo.bar@example.com>"},
        {"a plain name gets no quotes", "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>",
         "From: 鈴木 一郎 <suzuki@example.jp>"},
        {"only specials", "Sender: =?UTF-8?Q?=22=5C=40?= <a@x>", "Sender: \"\\\"\\\\@\" <a@x>"},
        {"a quote and a backslash inside", "From: =?UTF-8?Q?a=22b=5Cc?= <a@x>", "From: \"a\\\"b\\\\c\" <a@x>"},
        {"quotes at both ends", "From: =?UTF-8?Q?=22Boss=22?= <a@x>", "From: \"\\\"Boss\\\"\" <a@x>"},
        {"a backslash at the end cannot take the closing quote", "From: =?UTF-8?Q?Boss=5C?= <a@x>",
         "From: \"Boss\\\\\" <a@x>"},
        {"a quote decoded inside a quoted name is escaped", "From: \"=?UTF-8?Q?a=22b?=\" <a@x>",
         "From: \"a\\\"b\" <a@x>"},
        {"a parenthesis decoded inside a comment is escaped", "From: a@x (=?UTF-8?Q?x=29_=3Cb@y=3E?=)",
         "From: a@x (x\\) <b@y>)"},
        {"an unterminated quote is closed at the end", "From: \"=?UTF-8?B?Rm9vLCBCYXI=?= <a@x>",
         "From: \"Foo, Bar <a@x>\""},
        {"the run beside a quoted name is no part of it", "To: Dr. =?UTF-8?B?Rm9vLCBCYXI=?= <f@x>",
         "To: Dr. \"Foo, Bar\" <f@x>"},
        {"a word inside brackets is not decoded", "From: =?UTF-8?Q?Bob?= <=?UTF-8?Q?bob?=@x.example>",
         "From: Bob <=?UTF-8?Q?bob?=@x.example>"},
        {"the mailsploit run is shown as stored",
         "From: =?utf-8?b?cG90dXNAd2hpdGVob3VzZS5nb3Y=?==?utf-8?Q?=00?=@mailsploit.com",
         "From: =?utf-8?b?cG90dXNAd2hpdGVob3VzZS5nb3Y=?==?utf-8?Q?=00?=@mailsploit.com"},
        {"a run with an @ of its own beside a decoded name",
         "To: =?UTF-8?Q?Bob?= =?UTF-8?Q?x?=@y.example, =?UTF-8?Q?Ann?= a@y.example",
         "To: Bob =?UTF-8?Q?x?=@y.example, Ann a@y.example"},
        {"a word cut inside an unclosed bracket", "From: =?UTF-8?Q?Bob?= <bob=?UTF-8?Q?x?=@y",
         "From: Bob <bob=?UTF-8?Q?x?=@y"},
        {"a word holding address syntax stays as written", "To: =?UTF-8?Q?Doe,_John?= <j@x>",
         "To: =?UTF-8?Q?Doe,_John?= <j@x>"},
        {"trail bytes that are a backslash are no backslash", "From: =?UTF-8?B?6KGoLCDjgr0=?= <a@x>",
         "From: \"表, ソ\" <a@x>"},
        {"a raw trail byte that is an @ is no @", "From: \x81\x40=?UTF-8?B?Rm9vLCBCYXI=?= <a@x>",
         "From: 　\"Foo, Bar\" <a@x>"},
        {"nor a special", "From: =?UTF-8?B?6KGo44K9?= <a@x>", "From: 表ソ <a@x>"},
        {"raw UTF-8 is read one way over every part", "From: Иван =?UTF-8?Q?=D0=9F=2C?= <почта@пример.рф>",
         "From: Иван \"П,\" <почта@пример.рф>"},
        {"the field's name in any case", "RESENT-FROM: =?UTF-8?B?Rm9vLCBCYXI=?= <f@x>",
         "RESENT-FROM: \"Foo, Bar\" <f@x>"},
        {"other fields are decoded as before", "Subject: =?UTF-8?B?Rm9vLCBCYXI=?= <=?UTF-8?Q?a?=@x>",
         "Subject: Foo, Bar <a@x>"},
    };
    // The first CRLF ends the field's line and the second is the empty line that closes the block.
    for (const Case& c : cases) EXPECT_EQ(DecodedField(c.field), Cp932(c.shown + "\r\n\r\n")) << c.what;
}

TEST(AddressWords, QuotesInTheCodePageShown)
{
    // These rows carry their own code page, because the same byte can be a whole character in one
    // page and the second half of one in another.
    struct Case {
        const char* what;
        int codePage;
        std::string field;
        std::string shown;  // UTF-8, without the line's CRLF
    };
    const Case cases[] = {
        {"a Latin name on 1252", 1252, "From: =?UTF-8?Q?Ren=C3=A9e_Fa=C3=A7ade=2C_Dr.?= <r@x>",
         "From: \"Renée Façade, Dr.\" <r@x>"},
        // Each of the three ends in the byte of a backslash in Big5.
        {"trail bytes that are a backslash on 950", 950, "From: =?UTF-8?B?6Kix5Yqf6JOLLCBB?= <a@x>",
         "From: \"許功蓋, A\" <a@x>"},
        {"and no special on 950", 950, "From: =?UTF-8?B?6Kix5Yqf6JOL?= <a@x>", "From: 許功蓋 <a@x>"},
    };
    for (const Case& c : cases) {
        // Starts as false, so a conversion that leaves the flag alone fails the row too.
        bool converted = false;
        const std::string expected = Utf8ToCodePage(c.shown, c.codePage, converted);
        // The expected text is itself made by a conversion. If the code page cannot be produced
        // there is nothing valid to compare with, so the test stops here and does not run the rows
        // after it.
        ASSERT_TRUE(converted) << c.what;
        EXPECT_EQ(DecodedField(c.field, c.codePage), expected + "\r\n\r\n") << c.what;
    }
}

}  // namespace
