// viewer_bench.cpp -- the viewer's header block, from the host's header to the block handed back.
#include "bench/viewer_bench.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_host.h"
#include "bench/bench_inputs.h"
#include "bench/bench_summary.h"
#include "settings/header_selection.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/iconv_converter.h"
#include "text/viewer/viewer_block.h"

namespace {

struct ViewerCase {
    std::string name;
    std::function<std::string()> header;
    std::vector<const char*> names;
    double target;       // against the limit (memchr + memcpy + the same growth of the block)
    std::string series;
    // When set, a header that must give the same block (the same growth of
    // it): the figure only counts when the lines were found.
    std::function<std::string()> sameBlockAs = nullptr;
};

// X-Field-00, X-Field-02, ... X-Field-62: every other line of ManyFieldHeader.
std::vector<const char*> ManyFieldNames()
{
    static char names[32][16];
    std::vector<const char*> pointers;
    for (int i = 0; i < 32; ++i) {
        std::snprintf(names[i], sizeof names[i], "X-Field-%02d", 2 * i);
        pointers.push_back(names[i]);
    }
    return pointers;
}

std::vector<int> AllocSizesOf(const std::string& header, const std::vector<const char*>& names);

// The header is split in place, so every iteration first copies it afresh
// into the buffer the host hands out; copyOnly measures that copy alone.
// With sameBlockAs, the block must grow as that header's does.
void RunViewer(benchmark::State& state, const SharedInput& shared, const std::vector<const char*>& names,
               bool copyOnly, const SharedInput& sameBlockAs = nullptr)
{
    const std::string& header = TextOf(shared);
    if (sameBlockAs != nullptr && AllocSizesOf(header, names) != AllocSizesOf(TextOf(sameBlockAs), names)) {
        state.SkipWithError("the block differs from the one it is compared with");
        return;
    }
    SelectHeaderNames(names, true);
    BenchHeader.assign(header.size() + 1, '\0');
    for (auto _ : state) {
        std::memcpy(BenchHeader.data(), header.data(), header.size() + 1);
        if (!copyOnly)
            benchmark::DoNotOptimize(ShowHeaderBlock("1", HeaderSelection.names, HeldHeaderNameCount(),
                                                     HeaderSelection.showMissing, DisplayOptions{},
                                                     IconvTextConverter, kNewYorkClock));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * header.size()));
}

// The sizes the block is allocated and grown to when the viewer builds it for
// this header and these names: BKA_Alloc's, then one BKA_ReAlloc's per append.
std::vector<int> AllocSizesOf(const std::string& header, const std::vector<const char*>& names)
{
    std::vector<int> sizes;
    SelectHeaderNames(names, true);
    BenchHeader.assign(header.c_str(), header.c_str() + header.size() + 1);
    BenchAllocSizes = &sizes;
    ShowHeaderBlock("1", HeaderSelection.names, HeldHeaderNameCount(), HeaderSelection.showMissing, DisplayOptions{},
                    IconvTextConverter, kNewYorkClock);
    BenchAllocSizes = nullptr;
    return sizes;
}

// The least the viewer block can cost: one read of the header (memchr), one
// copy of it (the shown lines are at most that, and the fresh copy the
// benchmark makes is as large), and the same allocation and growth of a
// block on the same heap, to the same sizes, as the client's rule demands:
// exactly the bytes held after each append. Each growth writes its new last
// byte, as the append's terminator does.
void RunViewerLimit(benchmark::State& state, const SharedInput& shared, const std::vector<const char*>& names)
{
    const std::string& header = TextOf(shared);
    const std::vector<int> sizes = AllocSizesOf(header, names);
    if (sizes.empty()) state.SkipWithError("the block was not built");
    std::vector<char> copy(header.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memchr(header.data(), 1, header.size()));
        std::memcpy(copy.data(), header.data(), header.size() + 1);
        char* block = static_cast<char*>(std::malloc(static_cast<std::size_t>(sizes.empty() ? 1 : sizes[0])));
        for (std::size_t i = 1; i < sizes.size(); ++i) {
            block = static_cast<char*>(std::realloc(block, static_cast<std::size_t>(sizes[i])));
            block[sizes[i] - 1] = '\0';
        }
        benchmark::DoNotOptimize(block);
        std::free(block);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * header.size()));
}

}  // namespace

void RegisterViewerBenchmarks()
{
    std::vector<ViewerCase> cases = {
        // Cc is absent from the header: one placeholder line.
        {"viewer/typical_3KB_5names", TypicalHeader, {"Subject", "From", "To", "Cc", "Date"}, 3.0, ""},
        {"viewer/64lines_32names", ManyFieldHeader, ManyFieldNames(), 5.0, ""},
    };
    // Every line matches every name: the block is 32 copies of the header,
    // built by 2048 appends, each growing the host block to exactly its new
    // size. Longer lines show whether that growth stays linear on a real heap.
    for (std::size_t lineBytes : {36, 512, 4096, 32768}) {
        cases.push_back({"viewer/colonlines_32names/" + std::to_string(lineBytes) + "B_lines",
                         [lineBytes] { return ColonHeader(lineBytes); }, ManyFieldNames(), 0,
                         "viewer/colonlines_32names"});
    }
    // Today's mail: the fields below a trace. The same 12 lines of fields
    // (From first) inside 64 lines, and at line 93 of 220, the block the same.
    const std::vector<const char*> traceNames = {"Subject", "From", "To", "Cc", "Date"};
    const auto header64 = [] { return TraceHeader(46, 6); };
    const std::string trace64 = "viewer/trace_5names/64lines";
    const std::string trace220 = "viewer/trace_5names/220lines_from_at_93";
    cases.push_back({trace64, header64, traceNames, 0, ""});
    cases.push_back({trace220, [] { return TraceHeader(92, 116); }, traceNames, 0, "", header64});
    // The cost per header line as the trace grows: the fields last, and Cc,
    // which the header lacks, keeps every line searched to the end.
    for (int lines : {1000, 10000, 100000, 400000}) {
        cases.push_back({"viewer/trace_lines_5names/" + std::to_string(lines) + "lines",
                         [lines] { return TraceHeader(lines - 12, 0); }, traceNames, 0, "viewer/trace_lines_5names",
                         header64});
    }
    // 400,000 lines that match every name: each of the 32 takes the first 64
    // (the block is that of 64 such lines), then the search stops.
    cases.push_back({"viewer/colons_400000lines_32names", [] { return ColonOnlyHeader(400000); }, ManyFieldNames(),
                     0, "", [] { return ColonOnlyHeader(64); }});
    // A pattern against the same fields chosen by their full names, in
    // header order, so both give the same block: after 92 lines of trace and
    // before 116 X- lines, and last after 400,000 lines, each checked against
    // the fields within the first 64 lines.
    const std::vector<const char*> spamPattern = {"Subject", "X-Spam-*"};
    const std::vector<const char*> spamNames = {"Subject",     "X-Spam-Checker-Version", "X-Spam-Level", "X-Spam-Status",
                                                "X-Spam-Flag", "X-Spam-Score",           "X-Spam-Report"};
    const auto spam64 = [] { return SpamHeader(20, 0); };
    std::vector<std::pair<std::string, std::string>> patternAgainstNames;
    for (int lines : {230, 400000}) {
        const std::string size = std::to_string(lines) + "lines";
        const auto header = [lines] { return lines == 230 ? SpamHeader(92, 117) : SpamHeader(lines - 21, 0); };
        cases.push_back({"viewer/spam_fields/pattern/" + size, header, spamPattern, 0, "", spam64});
        cases.push_back({"viewer/spam_fields/names/" + size, header, spamNames, 0, "", spam64});
        patternAgainstNames.emplace_back("viewer/spam_fields/pattern/" + size, "viewer/spam_fields/names/" + size);
    }
    // 32 patterns of 32 lengths that every ARC field of the trace is tried
    // against (their leads begin "ARC-"), and that none matches: the cost per
    // header line as the trace grows.
    static std::vector<std::string> arcLeads;
    std::vector<const char*> arcPatterns;
    for (int i = 0; i < 32; ++i) arcLeads.push_back("ARC-" + std::string(static_cast<std::size_t>(i), 'Q') + "-*");
    for (const std::string& pattern : arcLeads) arcPatterns.push_back(pattern.c_str());
    for (int lines : {1000, 10000, 100000, 400000}) {
        cases.push_back({"viewer/trace_lines_32patterns/" + std::to_string(lines) + "lines",
                         [lines] { return TraceHeader(lines - 12, 0); }, arcPatterns, 0,
                         "viewer/trace_lines_32patterns", header64});
    }
    for (const ViewerCase& c : cases) {
        const std::string& name = c.name;
        const SharedInput input = MakeInput(c.header);
        const SharedInput sameBlockAs = c.sameBlockAs ? MakeInput(c.sameBlockAs) : nullptr;
        const std::vector<const char*> names = c.names;
        benchmark::RegisterBenchmark(name.c_str(), [input, names, sameBlockAs](benchmark::State& state) {
            RunViewer(state, input, names, false, sameBlockAs);
        });
        benchmark::RegisterBenchmark((name + "/copy").c_str(), [input, names](benchmark::State& state) {
            RunViewer(state, input, names, true);
        });
        benchmark::RegisterBenchmark((name + "/limit").c_str(), [input, names](benchmark::State& state) {
            RunViewerLimit(state, input, names);
        });
        RegisterBaseline(name, input);
        AddSummaryRow({name, name + "/baseline", input, 0, c.series, name + "/copy", true,
                       "without the fresh copy of the header"});
        AddSummaryRow({name, name + "/limit", input, c.target, "", "", false, ""});
        if (name == trace220)
            AddSummaryRow({name, trace64, input, 0, "", "", false, "", false, "  ... against the 64-line header"});
        for (const auto& pair : patternAgainstNames)
            if (name == pair.second)
                AddSummaryRow({pair.first, pair.second, input, 0, "", "", false, "", false,
                               "  ... the pattern against the same fields by name"});
    }
}
