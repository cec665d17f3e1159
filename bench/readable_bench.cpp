// readable_bench.cpp -- the viewer block with the [display] switches on and off.
//
// A Japanese mail's header with its five shown fields encoded (a folded
// Subject, the display names in From, To and Cc, an Organization): the block
// decoded and unfolded, beside the same block with the switches off; and
// with its Date shown too, the block with all four switches on beside the
// same six fields with them off.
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

const char* const kNames[] = {"Subject", "From", "To", "Cc", "Organization"};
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
