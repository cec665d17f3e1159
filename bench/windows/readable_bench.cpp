// readable_bench.cpp -- varnook_readable_bench.exe: the viewer block per mail under Wine, with the Date's local time and without.
//
// Usage: varnook_readable_bench.exe [--paged-blocks] [MAILS [ROUNDS]]
// Three private copies of Varnook.dll, each with its own settings file, show
// the same Japanese mail (six fields, five of them encoded, and a Date of
// +0900): every switch off; `decode`, `unfold` and `ignorecase`; the same
// three and `localdate`. Each BKC_OnOpenMail is timed alone with
// QueryPerformanceCounter; the copies take turns mail by mail, in an order
// that rotates, so drift falls on all of them alike. Per round the median of
// each, and over all rounds each copy's median and 99th percentile per mail
// and the ratio of the medians of `localdate` to the three switches without
// it. The local date is only built where the reader's offset differs from
// +0900: run it with TZ=America/New_York (scripts/bench-readable.sh does).
// Host blocks come from the process heap, unless --paged-blocks asks for the
// stand-in's own pages (host_stub.h), which the tests use.
// Then the minute tick of the copy with `localdate`, and the system calls the
// Windows clock makes, each timed alone, so that what the local date costs
// can be told apart.
// Exit status: 0 done, 1 usage, 3 a copy failed to load or to show the
// local date.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/windows/bench_clock.h"
#include "hoststub/host_memory.h"
#include "hoststub/host_stub.h"

namespace {

constexpr char kHeader[] =
    "Return-Path: <suzuki@example.jp>\r\n"
    "Received: from mx1.example.jp (mx1.example.jp [192.0.2.10])\r\n"
    "\tby mail.example.com (Postfix) with ESMTPS id 4Tq2Xk0Z3Bz9sRr\r\n"
    "\tfor <yamada@example.com>; Mon, 15 Jan 2024 10:04:31 +0900 (JST)\r\n"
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
    "X-Mailer: Becky! ver. 2.81.04 [ja]\r\n";

constexpr char kNames[] = "[main]\r\nn=6\r\n00=Subject\r\n01=From\r\n02=To\r\n03=Cc\r\n04=Organization\r\n05=Date\r\n";

struct Setup {
    const char* label;
    const char* display;  // the [display] section, "" for none
};

constexpr Setup kSetups[] = {
    {"all off", ""},
    {"decode+unfold+ignorecase", "[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=1\r\n"},
    {"the same + localdate", "[display]\r\ndecode=1\r\nunfold=1\r\nignorecase=1\r\nlocaldate=1\r\n"},
};
constexpr int kSetupCount = sizeof kSetups / sizeof kSetups[0];
constexpr int kWithout = 1;  // the block the local date is compared with
constexpr int kWith = 2;

// The value at fraction (0.5 the median, 0.99 the 99th percentile) of times.
double Quantile(std::vector<double> times, double fraction)
{
    std::sort(times.begin(), times.end());
    return times[static_cast<std::size_t>(fraction * static_cast<double>(times.size() - 1))];
}

// Shows the mail once through plugin; returns its microseconds and sets block.
double ShowMail(PluginCallbacks& plugin, std::string& block)
{
    ResetHostStub();
    HostStub.header = kHeader;
    HostStub.viewerText = "body\r\n";
    HostStub.viewerMimeType = "text/plain";
    LARGE_INTEGER marks[2];
    QueryPerformanceCounter(&marks[0]);
    plugin.BKC_OnOpenMail("mail-1");
    QueryPerformanceCounter(&marks[1]);
    block = HostStub.viewerBlock;
    return Microseconds(marks[0], marks[1]);
}

// Times call alone, count times; prints its median and 99th percentile.
template <typename Call>
void TimeStep(const char* label, int count, Call call)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        LARGE_INTEGER marks[2];
        QueryPerformanceCounter(&marks[0]);
        call();
        QueryPerformanceCounter(&marks[1]);
        times.push_back(Microseconds(marks[0], marks[1]));
    }
    std::printf("  %-42s %9.2f %9.2f\n", label, Quantile(times, 0.5), Quantile(times, 0.99));
}

using ZoneForYearFunction = BOOL(WINAPI*)(USHORT, PDYNAMIC_TIME_ZONE_INFORMATION, LPTIME_ZONE_INFORMATION);

// The calls the Windows clock makes for this mail's Date, one by one.
void TimeClockSteps(int count)
{
    std::printf("system calls (%d calls each):\n", count);
    ZoneForYearFunction zoneForYear = nullptr;
    const FARPROC address = GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTimeZoneInformationForYear");
    static_assert(sizeof zoneForYear == sizeof address, "function pointers of one size");
    std::memcpy(&zoneForYear, &address, sizeof address);
    DYNAMIC_TIME_ZONE_INFORMATION current;
    TIME_ZONE_INFORMATION zone{};
    TimeStep("GetDynamicTimeZoneInformation", count, [&] { GetDynamicTimeZoneInformation(&current); });
    if (zoneForYear != nullptr)
        TimeStep("GetTimeZoneInformationForYear(2024, null)", count, [&] { zoneForYear(2024, nullptr, &zone); });
    SYSTEMTIME universal{2024, 1, 1, 15, 1, 4, 28, 0};
    SYSTEMTIME local;
    TimeStep("SystemTimeToTzSpecificLocalTime", count,
             [&] { SystemTimeToTzSpecificLocalTime(&zone, &universal, &local); });
    wchar_t units[80];
    char text[80];
    TimeStep("GetDateFormatW", count,
             [&] { GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, units, 80); });
    TimeStep("GetTimeFormatW", count,
             [&] { GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &local, nullptr, units, 80); });
    // The plug-in writes the note in the ANSI code page.
    TimeStep("WideCharToMultiByte(CP_ACP)", count,
             [&] { WideCharToMultiByte(CP_ACP, 0, units, static_cast<int>(wcslen(units)), text, 80, nullptr, nullptr); });
}

}  // namespace

int main(int argc, char** argv)
{
    const bool pagedBlocks = argc > 1 && std::strcmp(argv[1], "--paged-blocks") == 0;
    if (pagedBlocks) {
        --argc;
        ++argv;
    }
    if (argc > 3) {
        std::fprintf(stderr, "usage: %s [--paged-blocks] [MAILS [ROUNDS]]\n", argv[0]);
        return 1;
    }
    const int mails = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // Host blocks as a client's heap gives them, not on pages of their own
    // (the tests' checks): those cost a few system calls per block, several
    // times the block's own work.
    if (!pagedBlocks) TakeBlocksFromProcessHeap();
    PrivatePlugin copies[kSetupCount] = {PrivatePlugin{"bench_off"}, PrivatePlugin{"bench_three"},
                                         PrivatePlugin{"bench_localdate"}};
    std::string blocks[kSetupCount];
    for (int k = 0; k < kSetupCount; ++k) {
        if (copies[k].Load(std::string(kNames) + kSetups[k].display) != 1 || copies[k].BKC_OnStart() != 0) {
            std::fprintf(stderr, "the copy with %s refused to load\n", kSetups[k].label);
            return 3;
        }
        // The first mail looks up what the rest use; the client pays it once.
        ShowMail(copies[k], blocks[k]);
    }
    // The figure is only worth having when the Date's local time is built.
    if (blocks[kWith].size() <= blocks[kWithout].size() || blocks[kWith].find("+0900 (") == std::string::npos) {
        std::fprintf(stderr, "the block with localdate has no local time (is TZ +0900?):\n%s", blocks[kWith].c_str());
        return 3;
    }

    std::vector<double> all[kSetupCount];
    std::vector<double> roundRatios;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> times[kSetupCount];
        for (int mail = 0; mail < mails; ++mail) {
            for (int k = 0; k < kSetupCount; ++k) {
                const int which = (mail + k) % kSetupCount;
                std::string block;
                times[which].push_back(ShowMail(copies[which], block));
            }
        }
        std::printf("round %d, median us per mail:", round + 1);
        for (int k = 0; k < kSetupCount; ++k) {
            std::printf("  %s %.1f", kSetups[k].label, Quantile(times[k], 0.5));
            all[k].insert(all[k].end(), times[k].begin(), times[k].end());
        }
        roundRatios.push_back(Quantile(times[kWith], 0.5) / Quantile(times[kWithout], 0.5));
        std::printf("  ratio %.2f\n", roundRatios.back());
    }
    std::printf("%d rounds of %d mails, us per mail:            median       p99\n", rounds, mails);
    for (int k = 0; k < kSetupCount; ++k)
        std::printf("  %-42s %9.1f %9.1f\n", kSetups[k].label, Quantile(all[k], 0.5), Quantile(all[k], 0.99));
    std::sort(roundRatios.begin(), roundRatios.end());
    std::printf("localdate ratio (medians): %.2f, rounds %.2f to %.2f\n",
                Quantile(all[kWith], 0.5) / Quantile(all[kWithout], 0.5), roundRatios.front(), roundRatios.back());
    std::printf("us per call:                                      median       p99\n");
    // The minute tick, where the kept zone rules are looked up again.
    TimeStep("BKC_OnEveryMinute, localdate (1 year kept)", 50, [&] { copies[kWith].BKC_OnEveryMinute(); });
    TimeClockSteps(mails);
    for (PrivatePlugin& copy : copies) copy.Remove();
    ResetHostStub();
    return 0;
}
