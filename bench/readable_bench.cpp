// readable_bench.cpp -- the viewer block with the [display] switches on and off.
//
// A Japanese mail's header with its five shown fields encoded (a folded
// Subject, the display names in From, To and Cc, an Organization): the block
// decoded and unfolded, beside the same block with the switches off; and
// with its Date shown too, the block with all four switches on beside the
// same six fields with them off. A To of 30 addresses shortened, and a Gmail
// delivery's sender lines shown briefly, each beside the same block without.
// The decoded blocks once more on code page 1252, a Western Windows, beside
// the same blocks on 932.
#include "bench/readable_bench.h"

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/bench_summary.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"
#include "text/viewer/viewer_block.h"

namespace {

constexpr const char kJapaneseHeader[] =
    "Return-Path: <suzuki@example.jp>\r\n"
    "Received: from mx1.example.jp (mx1.example.jp [192.0.2.10])\r\n"
    "\tby mail.example.com (Postfix) with ESMTPS id 4Tq2Xk0Z3Bz9sRr\r\n"
    "\tfor <yamada@example.com>; Mon, 15 Jan 2024 10:04:31 +0900 (JST)\r\n"
    "Received: from smtp.example.jp (smtp.example.jp [198.51.100.7])\r\n"
    "\tby mx1.example.jp (Postfix) with ESMTPS id 4Tq2Xj6Lk8z9sRq\r\n"
    "\tfor <yamada@example.com>; Mon, 15 Jan 2024 10:04:30 +0900 (JST)\r\n"
    "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.jp;\r\n"
    "\ts=mail2024; t=1705280669;\r\n"
    "\tbh=47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=;\r\n"
    "\th=Date:From:To:Cc:Subject:Message-ID:MIME-Version:Content-Type;\r\n"
    "\tb=dzdVyOfAKCdLXdJOc9G2q8LoXSlEniSbav+yuU4zGeeruD00lszZVoG4ZHRNiYzR\r\n"
    "\t n4z6qT5j2kqG1fOQ0bX3rYc8sVwL7mN9pA4uE6iJ2hK5tB1gD3fS8aZ0xW7yC6vQ\r\n"
    "Authentication-Results: mx1.example.com;\r\n"
    "\tdkim=pass (2048-bit key; unprotected) header.d=example.jp\r\n"
    "\tspf=pass smtp.mailfrom=suzuki@example.jp; dmarc=pass header.from=example.jp\r\n"
    "Message-ID: <3f9c2a1e-7b4d-4e21-9a5f-0c8d1e2f3a4b@example.jp>\r\n"
    "Date: Mon, 15 Jan 2024 10:04:28 +0900\r\n"
    "MIME-Version: 1.0\r\n"
    // "鈴木 一郎", "山田 太郎", "佐藤 花子", "高橋 次郎"
    "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\n"
    "To: =?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <yamada@example.com>,\r\n"
    " =?ISO-2022-JP?B?GyRCOjRGIxsoQiAbJEIyVjtSGyhC?= <sato@example.com>\r\n"
    "Cc: \"=?ISO-2022-JP?B?GyRCOWI2NhsoQiAbJEI8IU86GyhC?=\" <takahashi@example.com>\r\n"
    // "来週の定例会議の議題と資料について（ご確認ください）", folded
    "Subject: =?ISO-2022-JP?B?GyRCTWg9NSRORGpOYzJxNUQkTjVEQmokSDtxTkEkSyREJCQkRhsoQg==?=\r\n"
    " =?UTF-8?B?77yI44GU56K66KqN44GP44Gg44GV44GE77yJ?=\r\n"
    // "株式会社エグザンプル 開発部"
    "Organization: =?ISO-2022-JP?B?GyRCM3Q8MDJxPFIlKCUwJTYlcyVXJWsbKEIgGyRCMytIL0l0GyhC?=\r\n"
    "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
    "Content-Transfer-Encoding: 7bit\r\n"
    "X-Mailer: Becky! ver. 2.81.04 [ja]\r\n";

// A mail to 30 colleagues: its To folded over 30 lines.
std::string ThirtyAddressHeader()
{
    std::string header = "From: =?ISO-2022-JP?B?GyRCTmtMWhsoQiAbJEIwbE86GyhC?= <suzuki@example.jp>\r\nTo: ";
    for (int i = 1; i <= 30; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        header += "staff" + number + " <staff" + number + "@example.co.jp>" + (i < 30 ? ",\r\n " : "\r\n");
    }
    return header + "Subject: =?ISO-2022-JP?B?GyRCTEBGfCROQkckQTlnJG8kOyRLJEQkJCRGGyhC?=\r\n";
}

// A Gmail delivery as it reaches the reader: the ARC set, two DKIM
// signatures, Gmail's own folded result of 473 bytes with its SPF comment of
// a best guess, and a Reply-To that names a list beside the sender.
constexpr const char kGmailHeader[] =
    "Delivered-To: reader@gmail.com\r\n"
    "Received: by 2002:a05:7300:5b8e:b0:13a:1d2e:2f1 with SMTP id r14csp1838123dyc;\r\n"
    "        Mon, 13 Jan 2025 00:41:08 -0800 (PST)\r\n"
    "X-Google-Smtp-Source: AGHT+IHq3o2bWm1y9mZ0dJ5k8vK7xN3fR2uE9sT4aP6cL1wQ0zY8bV5nM3jH7gF2dS1aK9\r\n"
    "X-Received: by 2002:a17:90b:4c4b:b0:2ee:f440:53ed with SMTP id 98e67ed59e1d1-2f548f1b7a3mr19836141a91.27;\r\n"
    "        Mon, 13 Jan 2025 00:41:08 -0800 (PST)\r\n"
    "ARC-Seal: i=1; a=rsa-sha256; t=1736757668; cv=none; d=google.com; s=arc-20240605;\r\n"
    "        b=Xk2p9VJm3QwZr8sT1uY4aB6cD0eF5gH7iJ9kL2mN4oP6qR8sT0uV2wX4yZ6aB8cD0e\r\n"
    "         F2gH4iJ6kL8mN0oP2qR4sT6uV8wX0yZ2aB4cD6eF8gH0iJ2kL4mN6oP8qR0sT2uV4w\r\n"
    "         X6yZ8aB0cD2eF4gH6iJ8kL0mN2oP4qR6sT8uV0wX2yZ4aB6cD8eF0gH2iJ4kL6mN8o==\r\n"
    "ARC-Message-Signature: i=1; a=rsa-sha256; c=relaxed/relaxed; d=google.com; s=arc-20240605;\r\n"
    "        h=list-unsubscribe:reply-to:to:subject:message-id:date:from:mime-version\r\n"
    "         :dkim-signature:dkim-signature;\r\n"
    "        bh=47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=;\r\n"
    "        b=Qm4n6P8r0T2v4X6z8B0d2F4h6J8l0N2p4R6t8V0x2Z4b6D8f0H2j4L6n8P0r2T4v6X\r\n"
    "         8z0B2d4F6h8J0l2N4p6R8t0V2x4Z6b8D0f2H4j6L8n0P2r4T6v8X0z2B4d6F8h0J2l4==\r\n"
    "ARC-Authentication-Results: i=1; mx.google.com;\r\n"
    "       dkim=pass header.i=@example.com header.s=s1 header.b=AbCdEf12;\r\n"
    "       dkim=pass header.i=@amazonses.com header.s=ug7nbtf4gccmlpwj322ax3p6ow6yfsug header.b=GhIjKl34;\r\n"
    "       spf=pass (google.com: best guess record for domain of postmaster@mail.example.com designates\r\n"
    "         2607:f8b0:4864:20::a2f as permitted sender) smtp.mailfrom=postmaster@mail.example.com;\r\n"
    "       dmarc=pass (p=REJECT sp=REJECT dis=NONE) header.from=example.com\r\n"
    "Return-Path: <postmaster@mail.example.com>\r\n"
    "Received: from a8-30.smtp-out.amazonses.com (a8-30.smtp-out.amazonses.com. [54.240.8.30])\r\n"
    "        by mx.google.com with ESMTPS id d9443c01a7336-21a9f2b1c3esi98765432ad.412.2025.01.13.00.41.07\r\n"
    "        for <reader@gmail.com>\r\n"
    "        (version=TLS1_3 cipher=TLS_AES_128_GCM_SHA256 bits=128/128);\r\n"
    "        Mon, 13 Jan 2025 00:41:08 -0800 (PST)\r\n"
    "Received-SPF: pass (google.com: best guess record for domain of postmaster@mail.example.com designates\r\n"
    "  2607:f8b0:4864:20::a2f as permitted sender) client-ip=2607:f8b0:4864:20::a2f;\r\n"
    "Authentication-Results: mx.google.com;\r\n"
    "       dkim=pass header.i=@example.com header.s=s1 header.b=AbCdEf12;\r\n"
    "       dkim=pass header.i=@amazonses.com header.s=ug7nbtf4gccmlpwj322ax3p6ow6yfsug header.b=GhIjKl34;\r\n"
    "       spf=pass (google.com: best guess record for domain of postmaster@mail.example.com designates\r\n"
    "         2607:f8b0:4864:20::a2f as permitted sender) smtp.mailfrom=postmaster@mail.example.com;\r\n"
    "       dmarc=pass (p=REJECT sp=REJECT dis=NONE) header.from=example.com\r\n"
    "DKIM-Signature: v=1; a=rsa-sha256; q=dns/txt; c=relaxed/simple; s=s1; d=example.com; t=1736757667;\r\n"
    "\th=From:Date:Subject:Message-Id:To:Reply-To:MIME-Version:Content-Type;\r\n"
    "\tbh=frcCV1k9oG9oKj3dpUqdJg1PxRT2RSN/XKdLCPjaYaY=;\r\n"
    "\tb=AbCdEf12Gh34Ij56Kl78Mn90Op12Qr34St56Uv78Wx90Yz12Ab34Cd56Ef78Gh90Ij12Kl34Mn56Op78\r\n"
    "\t Qr90St12Uv34Wx56Yz78Ab90Cd12Ef34Gh56Ij78Kl90Mn12Op34Qr56St78Uv90Wx12Yz34Ab56Cd78=\r\n"
    "DKIM-Signature: v=1; a=rsa-sha256; q=dns/txt; c=relaxed/simple; s=ug7nbtf4gccmlpwj322ax3p6ow6yfsug;\r\n"
    "\td=amazonses.com; t=1736757667; h=From:Date:Subject:Message-Id:To:Feedback-ID;\r\n"
    "\tbh=frcCV1k9oG9oKj3dpUqdJg1PxRT2RSN/XKdLCPjaYaY=;\r\n"
    "\tb=GhIjKl34Mn56Op78Qr90St12Uv34Wx56Yz78Ab90Cd12Ef34Gh56Ij78Kl90Mn12Op34Qr56St78Uv90\r\n"
    "\t Wx12Yz34Ab56Cd78Ef90Gh12Ij34Kl56Mn78Op90Qr12St34Uv56Wx78Yz90Ab12Cd34Ef56Gh78Ij90=\r\n"
    // "鈴木商店 お知らせ"
    "From: =?UTF-8?B?6Yi05pyo5ZWG5bqXIOOBiuefpeOCieOBmw==?= <News@Example.com>\r\n"
    "Date: Mon, 13 Jan 2025 08:41:07 +0000\r\n"
    // "今週のおすすめ"
    "Subject: =?UTF-8?B?5LuK6YCx44Gu44GK44GZ44GZ44KB?=\r\n"
    "Message-ID: <0100018c5d2e7f1a-4b3c2d1e-9f8a-4b7c-8d6e-5f4a3b2c1d0e-000000@email.amazonses.com>\r\n"
    "To: reader@gmail.com\r\n"
    "Reply-To: news@example.com, Shop Desk <desk@help.example.com>\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=UTF-8\r\n"
    "Content-Transfer-Encoding: 8bit\r\n"
    "List-Unsubscribe: <https://example.com/unsubscribe?u=1234567890abcdef>\r\n"
    "Feedback-ID: 1.us-east-1.abcdefghijklmnopqrstuvwxyz0123456789ABC=:AmazonSES\r\n";

const char* const kNames[] = {"Subject", "From", "To", "Cc", "Organization"};
const char* const kSenderNames[] = {"Subject", "From", "Reply-To", "Date", "Authentication-Results"};
const char* const kAddressNames[] = {"Subject", "From", "To"};
const char* const kNamesWithDate[] = {"Subject", "From", "To", "Cc", "Organization", "Date"};

// The reader is in New York, so the Date (+0900) gets its local time.
template <int nameCount>
void RunBlock(benchmark::State& state, const SharedInput& shared, const char* const (&names)[nameCount],
              const DisplayOptions& display)
{
    const std::string& header = TextOf(shared);
    BenchHeader.assign(header.size() + 1, '\0');
    for (auto _ : state) {
        std::memcpy(BenchHeader.data(), header.data(), header.size() + 1);
        if (ShowHeaderBlock("1", names, nameCount, false, display, IconvTextConverter, kNewYorkClock) != 1) {
            state.SkipWithError("the block was not handed over");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * header.size()));
}

// The size of the block the switches give for these names, terminator included.
template <int nameCount>
int BlockSize(const SharedInput& shared, const char* const (&names)[nameCount], const DisplayOptions& display)
{
    const std::string& header = TextOf(shared);
    BenchHeader.assign(header.c_str(), header.c_str() + header.size() + 1);
    std::vector<int> sizes;
    BenchAllocSizes = &sizes;
    ShowHeaderBlock("1", names, nameCount, false, display, IconvTextConverter, kNewYorkClock);
    BenchAllocSizes = nullptr;
    return sizes.empty() ? 0 : sizes.back();
}

}  // namespace

void RegisterReadableBenchmarks()
{
    const std::string name = "viewer/japanese_5encoded";
    const SharedInput input = MakeInput([] { return std::string(kJapaneseHeader); });
    benchmark::RegisterBenchmark((name + "/decode_unfold").c_str(), [input](benchmark::State& state) {
        RunBlock(state, input, kNames, DisplayOptions{true, true, false, false});
    });
    benchmark::RegisterBenchmark((name + "/off").c_str(), [input](benchmark::State& state) {
        RunBlock(state, input, kNames, DisplayOptions{});
    });
    benchmark::RegisterBenchmark((name + "/date/all_four").c_str(), [input](benchmark::State& state) {
        // The figure is only worth having when the Date's local time is built.
        constexpr int kNoteLength = sizeof " (2024/01/14 20:04)" - 1;
        if (BlockSize(input, kNamesWithDate, DisplayOptions{true, true, true, true}) -
                BlockSize(input, kNamesWithDate, DisplayOptions{true, true, true, false}) !=
            kNoteLength) {
            state.SkipWithError("the Date's local time is not in the block");
            return;
        }
        RunBlock(state, input, kNamesWithDate, DisplayOptions{true, true, true, true});
    });
    benchmark::RegisterBenchmark((name + "/date/off").c_str(), [input](benchmark::State& state) {
        RunBlock(state, input, kNamesWithDate, DisplayOptions{});
    });
    RegisterBaseline(name, input);
    // The row's reference is the same block with the switches off: decoding
    // and unfolding should cost at most as much again.
    AddSummaryRow({name + "/decode_unfold", name + "/off", input, 2.0, "", name + "/baseline", false,
                   "against memchr + memcpy of the header"});
    AddSummaryRow({name + "/off", name + "/baseline", input, 0, "", "", false, ""});
    // The Date as well, and every switch on: the Date's local time, the names
    // matched regardless of case, against the same six fields with all off.
    AddSummaryRow({name + "/date/all_four", name + "/date/off", input, 0, "", name + "/baseline", false,
                   "against memchr + memcpy of the header"});
    AddSummaryRow({name + "/date/off", name + "/baseline", input, 0, "", "", false, ""});
    // The same decoded block for a client on code page 1252: the Japanese
    // words go on through Unicode, at most twice the cost on 932.
    DisplayOptions western{true, true, false, false};
    western.codePage = 1252;
    benchmark::RegisterBenchmark((name + "/decode_unfold/cp1252").c_str(), [input, western](benchmark::State& state) {
        RunBlock(state, input, kNames, western);
    });
    AddSummaryRow({name + "/decode_unfold/cp1252", name + "/decode_unfold", input, 2.0, "", name + "/baseline", false,
                   "against memchr + memcpy of the header"});

    // The sender's lines on a Gmail header, beside the same block without
    // them: the Authentication-Results read whole and shortened, the From
    // addresses read for the Reply-To, all within half as much again.
    const std::string gmailName = "viewer/gmail_sender";
    const SharedInput gmail = MakeInput([] { return std::string(kGmailHeader); });
    DisplayOptions withSender{true, true, false, false};
    withSender.sender = true;
    benchmark::RegisterBenchmark((gmailName + "/sender").c_str(), [gmail, withSender](benchmark::State& state) {
        // The figure is only worth having when the result is shortened.
        if (BlockSize(gmail, kSenderNames, withSender) >=
            BlockSize(gmail, kSenderNames, DisplayOptions{true, true, false, false}) - 200) {
            state.SkipWithError("the Authentication-Results is not shortened");
            return;
        }
        RunBlock(state, gmail, kSenderNames, withSender);
    });
    benchmark::RegisterBenchmark((gmailName + "/decode_unfold").c_str(), [gmail](benchmark::State& state) {
        RunBlock(state, gmail, kSenderNames, DisplayOptions{true, true, false, false});
    });
    RegisterBaseline(gmailName, gmail);
    AddSummaryRow({gmailName + "/sender", gmailName + "/decode_unfold", gmail, 1.5, "", gmailName + "/baseline",
                   false, "against memchr + memcpy of the header"});
    AddSummaryRow({gmailName + "/decode_unfold", gmailName + "/baseline", gmail, 0, "", "", false, ""});
    benchmark::RegisterBenchmark((gmailName + "/decode_unfold/cp1252").c_str(),
                                 [gmail, western](benchmark::State& state) {
                                     RunBlock(state, gmail, kSenderNames, western);
                                 });
    AddSummaryRow({gmailName + "/decode_unfold/cp1252", gmailName + "/decode_unfold", gmail, 2.0, "",
                   gmailName + "/baseline", false, "against memchr + memcpy of the header"});

    // A To of 30 addresses shown as its first three and the count of the
    // rest, beside the same block unfolded whole: it shows far less and
    // should cost no more.
    const std::string listName = "viewer/to_30addresses";
    const SharedInput list = MakeInput(ThirtyAddressHeader);
    DisplayOptions shortened{false, true, false, false};
    shortened.shortLists = true;
    benchmark::RegisterBenchmark((listName + "/shortlists").c_str(), [list, shortened](benchmark::State& state) {
        RunBlock(state, list, kAddressNames, shortened);
    });
    benchmark::RegisterBenchmark((listName + "/unfold").c_str(), [list](benchmark::State& state) {
        RunBlock(state, list, kAddressNames, DisplayOptions{false, true, false, false});
    });
    RegisterBaseline(listName, list);
    AddSummaryRow({listName + "/shortlists", listName + "/unfold", list, 1.0, "", listName + "/baseline", false,
                   "against memchr + memcpy of the header"});
    AddSummaryRow({listName + "/unfold", listName + "/baseline", list, 0, "", "", false, ""});
}
