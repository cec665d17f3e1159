// bench_summary.cpp -- the ratios printed after the benchmarks have run.
#include "bench/bench_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<SummaryRow> rows;

// Seconds per iteration of every benchmark that ran, one entry per repetition.
std::map<std::string, std::vector<double>> timings;

// Keeps the console output and records the time of each run. Colours only
// on a terminal, as the library's own console reporter does by default.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            timings[run.benchmark_name()].push_back(run.GetAdjustedRealTime() /
                                                    benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The median over repetitions, or a negative value when it did not run.
double SecondsOf(const std::string& name)
{
    auto found = timings.find(name);
    if (found == timings.end() || found->second.empty()) return -1;
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintRatios()
{
    std::printf("\n== Ratio of each operation to its baseline over the same bytes (memchr + memcpy)\n");
    std::printf("%-34s %10s %9s %10s  %s\n", "operation", "bytes", "ratio", "ns/byte", "target");
    for (const SummaryRow& row : rows) {
        const double op = SecondsOf(row.op);
        const double base = SecondsOf(row.baseline);
        if (op < 0 || base < 0) continue;
        const double ratio = op / base;
        const std::size_t bytes = TextOf(row.input).size();
        char target[64] = "";
        if (row.target > 0)
            std::snprintf(target, sizeof target, "<= %.1fx: %s", row.target, ratio <= row.target ? "met" : "MISSED");
        std::printf("%-34s %10zu %8.2fx %10.3f  %s\n", row.op.c_str(), bytes, ratio, op * 1e9 / bytes, target);
        const double extra = row.extra.empty() ? -1 : SecondsOf(row.extra);
        if (extra > 0)
            std::printf("%-34s %10s %8.2fx   (%s)\n", "", "", row.subtractExtra ? (op - extra) / base : op / extra,
                        row.extraLabel.c_str());
    }
}

// Per series: the cost per byte at each size against the smallest size, both
// raw and as the ratio to the baseline (which takes out the caches: 16 MB no
// longer fits in them, for the baseline as much as for the operation).
void PrintScaling()
{
    std::map<std::string, std::vector<const SummaryRow*>> series;
    for (const SummaryRow& row : rows)
        if (!row.series.empty() && SecondsOf(row.op) > 0 && SecondsOf(row.baseline) > 0)
            series[row.series].push_back(&row);
    if (series.empty()) return;
    std::printf("\n== Scaling: cost per byte against the smallest size (linear within +-30%%)\n");
    std::printf("%-34s %10s %10s %8s %9s %8s\n", "operation", "bytes", "ns/byte", "change", "ratio", "change");
    for (auto& [name, members] : series) {
        std::sort(members.begin(), members.end(),
                  [](const SummaryRow* a, const SummaryRow* b) { return TextOf(a->input).size() < TextOf(b->input).size(); });
        const double firstPerByte = SecondsOf(members.front()->op) / TextOf(members.front()->input).size();
        const double firstRatio = SecondsOf(members.front()->op) / SecondsOf(members.front()->baseline);
        double worstRaw = 0;
        double worstRatio = 0;
        for (const SummaryRow* row : members) {
            const std::size_t bytes = TextOf(row->input).size();
            const double perByte = SecondsOf(row->op) / bytes;
            const double ratio = SecondsOf(row->op) / SecondsOf(row->baseline);
            const double rawChange = perByte / firstPerByte - 1;
            const double ratioChange = ratio / firstRatio - 1;
            if (std::fabs(rawChange) > std::fabs(worstRaw)) worstRaw = rawChange;
            if (std::fabs(ratioChange) > std::fabs(worstRatio)) worstRatio = ratioChange;
            std::printf("%-34s %10zu %10.4f %+7.0f%% %8.2fx %+7.0f%%\n", row->op.c_str(), bytes, perByte * 1e9,
                        rawChange * 100, ratio, ratioChange * 100);
        }
        if (members.size() < 2) continue;
        std::printf("%-34s per byte %s (worst %+.0f%%); against the baseline %s (worst %+.0f%%)\n", name.c_str(),
                    std::fabs(worstRaw) <= 0.30 ? "within 30%" : "NOT within 30%", worstRaw * 100,
                    std::fabs(worstRatio) <= 0.30 ? "within 30%" : "NOT within 30%", worstRatio * 100);
    }
}

}  // namespace

void AddSummaryRow(const SummaryRow& row)
{
    rows.push_back(row);
}

SharedInput MakeInput(std::function<std::string()> make)
{
    auto input = std::make_shared<BenchInput>();
    input->make = std::move(make);
    return input;
}

const std::string& TextOf(const SharedInput& input)
{
    if (!input->made) {
        input->text = input->make();
        input->made = true;
    }
    return input->text;
}

void RegisterBaseline(const std::string& name, const SharedInput& shared)
{
    benchmark::RegisterBenchmark((name + "/baseline").c_str(), [shared](benchmark::State& state) {
        const std::string& input = TextOf(shared);
        std::vector<char> copy(input.size() + 1);
        for (auto _ : state) {
            // The inputs are text: no byte 1 in them, so memchr reads all.
            benchmark::DoNotOptimize(std::memchr(input.data(), 1, input.size()));
            std::memcpy(copy.data(), input.data(), input.size() + 1);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    });
}

int RunBenchmarksWithSummary(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios();
    PrintScaling();
    return 0;
}
