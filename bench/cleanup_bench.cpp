// cleanup_bench.cpp -- the composition cleanup: line cut and quoted header removal.
#include "bench/cleanup_bench.h"

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/bench_inputs.h"
#include "bench/bench_summary.h"
#include "text/reply/compose_cleanup.h"
#include "text/reply/shown_blocks.h"

namespace {

struct Size {
    const char* label;
    std::size_t bytes;
};

constexpr Size kSizes[] = {
    {"1KB", 1024},
    {"64KB", 64 * 1024},
    {"1MB", 1024 * 1024},
    {"16MB", 16 * 1024 * 1024},
};

struct Shape {
    const char* label;
    QuotedShape shape;
    bool quotedBlockOldest;  // the block the text quotes is the oldest kept, not the newest
};

constexpr Shape kShapes[] = {
    {"run", QuotedShape::HeaderRun, false},
    {"norun", QuotedShape::NoRun, false},
    {"longlines", QuotedShape::LongLines, false},
    {"shortlines", QuotedShape::ShortLines, false},
    {"runoldest", QuotedShape::HeaderRun, true},
};

// The reply cleanup's target is stated for the largest text.
constexpr double kCleanupTarget = 3.0;
constexpr const char* kTargetSize = "16MB";
// Its cost per byte is to stay flat from this size on; at 1 KB the fixed cost
// of a call (the type, the source, the allocation) still shows.
constexpr const char* kScalingFrom = "64KB";

// As many blocks as the plug-in keeps: fifteen of other mails and the one the
// header-run shape quotes, the newest (a reply to the mail just read) or the
// oldest (every line is tried against all the others first, and the text is
// looked at for a newer one's copy to its last ":").
ShownBlocks FullShownBlocks(bool quotedBlockOldest)
{
    ShownBlocks blocks{};
    if (quotedBlockOldest) RememberShownBlock(blocks, QuotedShapeBlock());
    for (int i = 1; i < kMaxShownBlocks; ++i)
        RememberShownBlock(blocks, "Subject: minutes " + std::to_string(i) + "\r\nFrom: Bob <bob@example.org>\r\n\r\n");
    if (!quotedBlockOldest) RememberShownBlock(blocks, QuotedShapeBlock());
    return blocks;
}

// The whole of a composition window's work but the editor nudge: the text's
// type, the sign count from a small source, the cut, the search for a shown
// block's copy, the strip into a host block, the block handed back (and
// freed by the bench host). The source's count is the text's own number of
// CRLFs, so the cut reads the whole text and ends it where it already ends:
// the text needs no refreshing.
void RunCleanup(benchmark::State& state, const SharedInput& shared, bool quotedBlockOldest)
{
    const std::string& text = TextOf(shared);
    BenchCompText.assign(text.c_str(), text.c_str() + text.size() + 1);
    BenchCompSource = "X-Becky-Sign: " + std::to_string(CountLineEnds(text)) + ", 1\r\n\r\nbody\r\n";
    ShownBlocks shown = FullShownBlocks(quotedBlockOldest);
    // The header-run shapes lose their copy, the others nothing.
    std::vector<char> room(text.size() + 1);
    HostText stripped{room.data(), 0};
    StripQuotedHeaderBlock(text, shown, stripped);
    const bool quotesBlock = text.find(QuotedShapeBlock().substr(0, 20)) != std::string::npos;
    if ((static_cast<std::size_t>(stripped.length) < text.size()) != quotesBlock)
        state.SkipWithError("the shown block's copy was not removed as it should be");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CleanComposition(nullptr, 5, shown));
        benchmark::ClobberMemory();
    }
    ReleaseShownBlocks(shown);
    if (std::strlen(BenchCompText.data()) != text.size()) state.SkipWithError("the cut shortened the text");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// ReadSignLineCount ends the header, the field's line and the number with
// NULs; putting those three bytes back is all the refreshing it needs.
void RunSignCount(benchmark::State& state, const SharedInput& shared)
{
    const std::string& source = TextOf(shared);
    std::vector<char> work(source.c_str(), source.c_str() + source.size() + 1);
    const std::size_t headerEnd = source.find("\r\n\r\n");
    const std::size_t field = source.find("X-Becky-Sign");
    const std::size_t lineEnd = source.find("\r\n", field);
    const std::size_t comma = source.find(',', field);
    if (ReadSignLineCount(work.data()) != 12) state.SkipWithError("the field was not read");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadSignLineCount(work.data()));
        work[headerEnd] = '\r';
        work[lineEnd] = '\r';
        work[comma] = ',';
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void RegisterMemcpy(const std::string& name, std::size_t bytes)
{
    benchmark::RegisterBenchmark(name.c_str(), [bytes](benchmark::State& state) {
        const std::vector<char> from(bytes, 'x');
        std::vector<char> to(bytes);
        for (auto _ : state) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    });
}

}  // namespace

void RegisterCleanupBenchmarks()
{
    const std::string memcpyName = std::string("memcpy/") + kTargetSize;
    for (const Shape& shape : kShapes) {
        for (const Size& size : kSizes) {
            const std::string series = std::string("cleanup/") + shape.label;
            const std::string name = series + "/" + size.label;
            const QuotedShape quoted = shape.shape;
            const bool oldest = shape.quotedBlockOldest;
            const std::size_t bytes = size.bytes;
            const SharedInput input = MakeInput([quoted, bytes] { return QuotedText(quoted, bytes); });
            benchmark::RegisterBenchmark(name.c_str(),
                                         [input, oldest](benchmark::State& state) { RunCleanup(state, input, oldest); });
            RegisterBaseline(name, input);
            const bool atTarget = std::strcmp(size.label, kTargetSize) == 0;
            AddSummaryRow({name, name + "/baseline", input, atTarget ? kCleanupTarget : 0, series,
                           atTarget ? memcpyName : "", false, "against memcpy alone",
                           std::strcmp(size.label, kScalingFrom) == 0});
        }
    }
    RegisterMemcpy(memcpyName, 16 * 1024 * 1024);

    for (const Size& size : kSizes) {
        const std::string name = std::string("sign/") + size.label;
        const std::size_t bytes = size.bytes;
        const SharedInput input = MakeInput([bytes] { return LargeSignSource(bytes); });
        benchmark::RegisterBenchmark(name.c_str(), [input](benchmark::State& state) { RunSignCount(state, input); });
        RegisterBaseline(name, input);
        AddSummaryRow({name, name + "/baseline", input, 0, "sign", "", false, ""});
    }
}
