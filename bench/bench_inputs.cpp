// bench_inputs.cpp -- the mail texts the benchmarks work on.
#include "bench/bench_inputs.h"

#include <cstdio>

namespace {

// Each header line, folded ones included, ends with its own CRLF. The text stops after the last
// field's CRLF, with no empty line to close the header.
constexpr const char kTypicalHeader[] =
    "Return-Path: <alice@example.org>\r\n"
    "Delivered-To: bob@example.net\r\n"
    "Received: from mx1.example.net (mx1.example.net [192.0.2.10])\r\n"
    "\tby mail.example.net (Postfix) with ESMTPS id 4Tq2Xk0Z3Bz9sRr\r\n"
    "\tfor <bob@example.net>; Mon, 15 Jan 2024 10:04:31 +0900 (JST)\r\n"
    "Received: from smtp.example.org (smtp.example.org [198.51.100.7])\r\n"
    "\tby mx1.example.net (Postfix) with ESMTPS id 4Tq2Xj6Lk8z9sRq\r\n"
    "\tfor <bob@example.net>; Mon, 15 Jan 2024 10:04:30 +0900 (JST)\r\n"
    "Received: from [10.0.0.12] (unknown [203.0.113.44])\r\n"
    "\tby smtp.example.org (Postfix) with ESMTPSA id 1A2B3C4D5E\r\n"
    "\tfor <bob@example.net>; Mon, 15 Jan 2024 10:04:29 +0900 (JST)\r\n"
    "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.org;\r\n"
    "\ts=mail2024; t=1705280669;\r\n"
    "\tbh=47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=;\r\n"
    "\th=Date:From:To:Subject:Message-ID:References:In-Reply-To:MIME-Version:\r\n"
    "\t Content-Type:Content-Transfer-Encoding;\r\n"
    "\tb=dzdVyOfAKCdLXdJOc9G2q8LoXSlEniSbav+yuU4zGeeruD00lszZVoG4ZHRNiYzR\r\n"
    "\t n4z6qT5j2kqG1fOQ0bX3rYc8sVwL7mN9pA4uE6iJ2hK5tB1gD3fS8aZ0xW7yC6vQ\r\n"
    "\t Lr9Pq2Ws4Et6Yu8Io0Pa1Sd3Fg5Hj7Kl9Zx2Cv4Bn6Mm8Qw0Er2Ty4Ui6Op8As0D\r\n"
    "\t f2Gh4Jk6Lz8Xc0Vb2Nm4Qa6Ws8Ed0Rf2Tg4Yh6Uj8Ik0Ol2Pp4Aa6Ss8Dd0Ff2Gg\r\n"
    "\t Hh4Jj6Kk8Ll0Zz2Xx4Cc6Vv8Bb0Nn2Mm4Qq6Ww8Ee0Rr2Tt4Yy6Uu8Ii0Oo2Pp4==\r\n"
    "Authentication-Results: mx1.example.net;\r\n"
    "\tdkim=pass (2048-bit key; unprotected) header.d=example.org\r\n"
    "\t header.i=@example.org header.a=rsa-sha256 header.s=mail2024\r\n"
    "\t header.b=dzdVyOfA;\r\n"
    "\tspf=pass (mx1.example.net: domain of alice@example.org designates\r\n"
    "\t 198.51.100.7 as permitted sender) smtp.mailfrom=alice@example.org;\r\n"
    "\tdmarc=pass (p=quarantine dis=none) header.from=example.org\r\n"
    "ARC-Seal: i=1; a=rsa-sha256; t=1705280670; cv=none; d=example.net; s=arc2024;\r\n"
    "\tb=Qm9iIHNheXMgaGVsbG8gdG8gQWxpY2UgYW5kIHRoZSByZXN0IG9mIHRoZSB0ZWFt\r\n"
    "\t IG9uIE1vbmRheSBtb3JuaW5nIGJlZm9yZSB0aGUgbWVldGluZyBzdGFydHMgYXQgdGVu==\r\n"
    "Message-ID: <3f9c2a1e-7b4d-4e21-9a5f-0c8d1e2f3a4b@example.org>\r\n"
    "Date: Mon, 15 Jan 2024 10:04:28 +0900\r\n"
    "MIME-Version: 1.0\r\n"
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:115.0) Gecko/20100101\r\n"
    " Thunderbird/115.6.1\r\n"
    "Content-Language: ja\r\n"
    "From: Alice Example <alice@example.org>\r\n"
    "To: Bob Example <bob@example.net>, Carol Example <carol@example.net>,\r\n"
    " Dave Example <dave@example.net>\r\n"
    "Subject: =?ISO-2022-JP?B?GyRCMmM1RDtPTz8bKEI=?= Re: minutes of the Monday\r\n"
    " meeting and the plan for the release\r\n"
    "References: <0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9@example.net>\r\n"
    " <1b2c3d4e-5f60-7182-93a4-b5c6d7e8f90a@example.org>\r\n"
    "In-Reply-To: <1b2c3d4e-5f60-7182-93a4-b5c6d7e8f90a@example.org>\r\n"
    "Content-Type: text/plain; charset=ISO-2022-JP; format=flowed; delsp=yes\r\n"
    "Content-Transfer-Encoding: 7bit\r\n"
    "X-Mailer: Becky! ver. 2.75.03 [ja]\r\n"
    "X-Priority: 3\r\n"
    "List-Id: Project discussion <project.lists.example.org>\r\n"
    "List-Unsubscribe: <mailto:project-unsubscribe@lists.example.org>,\r\n"
    " <https://lists.example.org/mailman/options/project>\r\n"
    "List-Archive: <https://lists.example.org/pipermail/project/>\r\n"
    "List-Post: <mailto:project@lists.example.org>\r\n"
    "List-Help: <mailto:project-request@lists.example.org?subject=help>\r\n"
    "Precedence: list\r\n"
    "X-Spam-Status: No, score=-2.1 required=5.0 tests=BAYES_00,DKIM_SIGNED,\r\n"
    "\tDKIM_VALID,DKIM_VALID_AU,SPF_PASS autolearn=ham version=3.4.6\r\n"
    "X-Original-To: bob@example.net\r\n";

// A receiving provider's Received and ARC set and a mailing list's DKIM
// signature, 23 lines; the signatures' b= values are made up.
constexpr const char* kTraceCycle[] = {
    "Received: from mail.lists.example.org (mail.lists.example.org [198.51.100.25])",
    "        by mx.example.com with ESMTPS id 5b1f17a5e2c8-6f4e2b3a1dsi1093641566.303",
    "        for <yamada.taro@example.com>; Tue, 14 Jan 2025 01:12:48 -0800 (PST)",
    "ARC-Seal: i=2; a=rsa-sha256; t=1736845968; cv=pass; d=example.com; s=arc-20240605;",
    "        b=TQmmUDLKi+Ier4/zl5H9dDLvCqXxm9L2iQzHrJzPYvh95XTlkFxhZtPNlDZESpAA1D8Z",
    "        AT29Sa9vdFb6F6VQSi560mrFVzbDHsj5kSWObWwTVYuf/T2sBWxJ11LwzJt1FhIlDhGv+8",
    "        ExfrcRFWCpmuaFJ8Cz7+C6dS/7TZfN+f5dBDJ+Ln3QB3wDxjjDpUYyOkUsJPPTbV/u59/F",
    "        SSQilFETjgthM31s1RF7ulozyYH1a8T1t6nrUU2z0xsBAyxLis7ROVKUZdtDFGoA==",
    "ARC-Message-Signature: i=2; a=rsa-sha256; c=relaxed/relaxed; d=example.com;",
    "        h=list-unsubscribe:list-id:precedence:subject:message-id:to:from:date;",
    "        bh=hTlBl7VxjZMY5hX5sei/5LBqdagEqx4JfTaveWk3jB8=;",
    "        b=gGVxTNqb1ncXfWzVZdzSbsFM7VrEYYAqwjDSwq67hXrhFnH8f0pThCxT38aY4h+amefc",
    "        gDqtW5OMl6bp82rKV8kxUh1CTnDSQAJS7SfatDFVn6PnstkRBRAwtInlP8XW/SrlBjVPjH",
    "ARC-Authentication-Results: i=2; mx.example.com;",
    "       dkim=pass header.i=@lists.example.org header.s=list2024 header.b=Kq3vT9aZ;",
    "       spf=pass (mx.example.com: domain of dev-bounces@lists.example.org designates",
    "        198.51.100.25 as permitted sender) smtp.mailfrom=dev-bounces@lists.example.org;",
    "       dmarc=pass (p=QUARANTINE sp=NONE dis=NONE) header.from=lists.example.org",
    "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=lists.example.org;",
    "\ts=list2024; t=1736845966; bh=BCN+LOF80K/kQmnXvFHiVgqN6eWt4okkeW7aYWeV1QI=;",
    "\th=From:Reply-To:To:Subject:Date:List-Id:List-Unsubscribe;",
    "\tb=3HuVmeNJBbJ4e/zuI/9bb/axbN4XMJeHKOMdrPl3UN7aacMz7DV0aGk1K/D95IUJ",
    "\tg+/mIdJmarydwn0lQYL6Ilhi55eRCbzpMzOu0ldL4ty3p5WftpK1D8Nr/fffPoVtWA",
};

// Eleven fields on twelve lines, since Subject is folded. It starts with a field name in the first
// column, so a trace cut off in the middle of a folded field cannot run on into From.
constexpr const char kTraceFields[] =
    "From: =?UTF-8?B?5L2Q6JekIOiKseWtkA==?= via dev <dev@lists.example.org>\r\n"
    "Subject: [dev] Release candidate 2.4.0-rc1: test reports wanted by\r\n"
    " Friday\r\n"
    "To: dev@lists.example.org\r\n"
    "Date: Tue, 14 Jan 2025 18:12:40 +0900\r\n"
    "Message-ID: <b7e3c1d2-58a4-4f0e-9c61-2d7a3e5f9b10@example.jp>\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=UTF-8; format=flowed\r\n"
    "Content-Transfer-Encoding: 8bit\r\n"
    "Precedence: list\r\n"
    "List-Id: Developers of the example project <dev.lists.example.org>\r\n"
    "Reply-To: =?UTF-8?B?5L2Q6JekIOiKseWtkA==?= <sato.hanako@example.jp>\r\n";

// SpamAssassin's fields as it adds them, two of them folded.
constexpr const char kSpamFields[] =
    "X-Spam-Checker-Version: SpamAssassin 3.4.6 (2021-04-09) on filter.example.com\r\n"
    "X-Spam-Level: \r\n"
    "X-Spam-Status: No, score=-2.1 required=5.0 tests=BAYES_00,DKIM_SIGNED,\r\n"
    "\tDKIM_VALID,DKIM_VALID_AU,SPF_PASS autolearn=ham autolearn_force=no version=3.4.6\r\n"
    "X-Spam-Flag: NO\r\n"
    "X-Spam-Score: -2.1\r\n"
    "X-Spam-Report: Content analysis details:   (-2.1 points, 5.0 required)\r\n"
    "\t-1.9 BAYES_00 BODY: Bayes spam probability is 0 to 1%\r\n"
    "\t-0.1 DKIM_VALID Message has at least one valid DKIM or DK signature\r\n";

// The receiving provider's own fields, which some put below the mail's.
constexpr const char* kTailCycle[] = {
    "X-Provider-Antispam: BCL:0;ARA:13230040|1800799024|376014|366016;",
    "X-Provider-Antispam-Message-Info:",
    "\tK7dQxWq3m1uJ8fV0bZ2sN5hL9cT4yR6pA3eG1kU7iO0wD2jF8nX5vB9mC4zH6tY1sE3",
    "\trP7gL2aQ9dW5kV0uN8jM4xS6hF1bZ3cT7yR2pE9oI5wG0lK8nD4vB6mU1qA3zJ7tX5s",
    "X-Provider-Organization-SCL: 1",
    "X-Provider-CrossTenant-OriginalArrivalTime: 14 Jan 2025 09:12:48.0123",
    " (UTC)",
    "X-Provider-Transport-CrossTenantHeadersStamped: DM6PR11MB4657",
};

// The array is taken by reference so that its length is deduced, and a line added to a cycle is
// picked up without a count to change. A lines of zero or less appends nothing.
template <std::size_t count>
void AppendCycle(std::string& text, const char* const (&cycle)[count], int lines)
{
    for (int i = 0; i < lines; ++i) {
        // The index wraps by line, not by field, so the text may end inside a folded field. With
        // the 23-line trace and lines = 25, the last two lines are entries 0 and 1: a Received
        // field without its third line.
        text += cycle[static_cast<std::size_t>(i) % count];
        // The cycle's entries carry no line end of their own, unlike the one-piece field texts.
        text += "\r\n";
    }
}

// Length of a whole line, quote mark and CRLF included.
constexpr std::size_t kLongLine = 64 * 1024;

// Appends copies of line while they fit in size, then one shorter quoted line
// that fills what is left (when at least "> " CRLF fits).
void FillWithLines(std::string& text, const std::string& line, std::size_t size)
{
    while (text.size() + line.size() <= size) text += line;
    // text must not be longer than size on entry: the subtraction is unsigned and would wrap to a
    // huge count.
    const std::size_t left = size - text.size();
    // The 4 is "> " plus CRLF. With left = 10 the line gets 6 fillers and the text ends exactly at
    // size; with left = 4 it is a quoted empty line; with 1 to 3 nothing is added and the text
    // stays that much short.
    if (left >= 4) text += "> " + std::string(left - 4, 'z') + "\r\n";
}

}  // namespace

std::string TypicalHeader()
{
    return kTypicalHeader;
}

std::string ManyFieldHeader()
{
    std::string header;
    char line[80];
    for (int i = 0; i < 64; ++i) {
        std::snprintf(line, sizeof line, "X-Field-%02d: value of field number %02d\r\n", i, i);
        header += line;
    }
    return header;
}

// The fixed start is 34 bytes, so with its CRLF a line is never shorter than 36 bytes, however
// small lineBytes is.
std::string ColonHeader(std::size_t lineBytes)
{
    std::string header;
    char start[80];
    for (int i = 0; i < 64; ++i) {
        std::snprintf(start, sizeof start, ": a line without a field name, %02d ", i);
        std::string line = start;
        // The test adds instead of subtracting, so a small lineBytes cannot wrap, and it keeps the
        // count passed to append above zero. For lineBytes = 100 it appends 100 - 2 - 34 = 64
        // bytes, and the CRLF below brings the line to 100.
        if (line.size() + 2 < lineBytes) line.append(lineBytes - 2 - line.size(), 'v');
        header += line + "\r\n";
    }
    return header;
}

// The result has traceLines + 12 + tailLines lines. More trace lines push From and the other usual
// fields further from the start, while tail lines only add text after them.
std::string TraceHeader(int traceLines, int tailLines)
{
    std::string header;
    AppendCycle(header, kTraceCycle, traceLines);
    header += kTraceFields;
    AppendCycle(header, kTailCycle, tailLines);
    return header;
}

// The result has traceLines + 9 + 12 + tailLines lines. The spam fields also start in the first
// column, so they end a trace field that was cut off.
std::string SpamHeader(int traceLines, int tailLines)
{
    std::string header;
    AppendCycle(header, kTraceCycle, traceLines);
    header += kSpamFields;
    header += kTraceFields;
    AppendCycle(header, kTailCycle, tailLines);
    return header;
}

std::string ColonOnlyHeader(int lines)
{
    std::string header;
    // Three bytes for each ":" CRLF, so the loop never reallocates. lines must not be negative, as
    // the cast would turn it into a huge size.
    header.reserve(static_cast<std::size_t>(lines) * 3);
    for (int i = 0; i < lines; ++i) header += ":\r\n";
    return header;
}

// size covers the whole text, introduction and header run included, so all shapes of one size are
// comparable. It must leave room for what is written before the filling, 156 bytes for HeaderRun.
std::string QuotedText(QuotedShape shape, std::size_t size)
{
    std::string text = "Alice Example wrote:\r\n";
    // 67 bytes with its CRLF, and without a colon, so it cannot pass for a quoted header field.
    const std::string ordinary = "> The quick brown fox jumps over the lazy dog, and then it rests.\r\n";
    // There is no default: a new shape without a case would return the introduction line alone,
    // whatever the size.
    switch (shape) {
    case QuotedShape::HeaderRun:
        // These lines must stay equal to QuotedShapeBlock with "> " before each, the empty line
        // too. RunCleanup looks for the block's first 20 bytes here to decide whether the cleanup
        // should have removed something.
        text +=
            "> Subject: Re: minutes of the Monday meeting\r\n"
            "> From: Alice Example <alice@example.org>\r\n"
            "> Date: Mon, 15 Jan 2024 10:04:28 +0900\r\n"
            "> \r\n";
        FillWithLines(text, ordinary, size);
        break;
    case QuotedShape::NoRun:
        FillWithLines(text, ordinary, size);
        break;
    case QuotedShape::LongLines:
        // The introduction takes 22 bytes, so at sizes up to 64 KiB no full line fits, and the
        // text is one shorter line of 'z' from FillWithLines.
        FillWithLines(text, "> " + std::string(kLongLine - 4, 'x') + "\r\n", size);
        break;
    case QuotedShape::ShortLines:
        // At size 1024, 1002 bytes are left after the introduction: 250 lines of 4 bytes, then 2
        // bytes too few for another, so the text is 1022 bytes long.
        FillWithLines(text, "> \r\n", size);
        break;
    }
    return text;
}

// The unquoted twin of the HeaderRun lines; change both together. The empty line at its end is
// part of the block.
std::string QuotedShapeBlock()
{
    return "Subject: Re: minutes of the Monday meeting\r\nFrom: Alice Example <alice@example.org>\r\n"
           "Date: Mon, 15 Jan 2024 10:04:28 +0900\r\n\r\n";
}

std::string LargeSignSource(std::size_t size)
{
    // RunSignCount checks that 12 is read back, and finds the comma after it to restore the byte,
    // so keep both in step with that benchmark.
    const std::string field = "X-Becky-Sign: 12, 3\r\n";
    // Its leading CRLF follows the field's own and so forms the empty line that ends the header.
    const std::string body = "\r\nbody\r\n";
    std::string source;
    char line[80];
    // The 48 bytes are room for one more filler line, which takes 38, so the result never exceeds
    // size unless size is under the 29 bytes of field and body. For 1024, the loop stops after 25
    // lines: 950 + 29 = 979 bytes.
    for (int i = 0; source.size() + field.size() + body.size() + 48 <= size; ++i) {
        // Eight digits keep all filler lines the same length at every size the benchmarks use.
        std::snprintf(line, sizeof line, "X-Filler-%08d: some header value\r\n", i);
        source += line;
    }
    return source + field + body;
}

// RunCleanup writes this count into the sign field, so the cut falls at the text's own end and
// removes nothing. Text after the last CRLF is not counted.
int CountLineEnds(const std::string& text)
{
    int count = 0;
    // Going on two bytes after a match steps over the whole pair, so two CRLFs in a row count as
    // 2. An empty text gives 0.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
    return count;
}
