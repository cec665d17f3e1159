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

// Benchmarks whose own check of the operation's result failed (SkipWithError).
std::vector<std::string> failedChecks;

// Keeps the console output and records the time of each run. Colours only
// on a terminal, as the library's own console reporter does by default.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) failedChecks.push_back(run.benchmark_name() + ": " + run.error_message);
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
    std::printf("%-40s %10s %9s %10s  %s\n", "operation", "bytes", "ratio", "ns/byte", "target");
    for (const SummaryRow& row : rows) {
        const double op = SecondsOf(row.op);
        const double base = SecondsOf(row.baseline);
        if (op < 0 || base < 0) continue;
        const double ratio = op / base;
        const std::size_t bytes = TextOf(row.input).size();
        char target[64] = "";
        if (row.target > 0)
            std::snprintf(target, sizeof target, "<= %.1fx: %s", row.target, ratio <= row.target ? "met" : "MISSED");
        // A row against another reference than the memchr + memcpy baseline
        // says which, by the reference's last name part ("limit").
        std::string label = row.op;
        const std::string ownBaseline = row.op + "/baseline";
        if (row.baseline != ownBaseline && row.baseline.compare(0, row.op.size() + 1, row.op + "/") == 0)
            label = "  ... against its " + row.baseline.substr(row.op.size() + 1);
        if (!row.label.empty()) label = row.label;
        std::printf("%-40s %10zu %8.2fx %10.3f  %s\n", label.c_str(), bytes, ratio, op * 1e9 / bytes, target);
        const double extra = row.extra.empty() ? -1 : SecondsOf(row.extra);
        if (extra > 0)
            std::printf("%-40s %10s %8.2fx   (%s)\n", "", "", row.subtractExtra ? (op - extra) / base : op / extra,
                        row.extraLabel.c_str());
    }
}

// Per series: the cost per byte at each size against the smallest size, next
// to the same figure for the baseline. The baseline shows what the caches do
// (16 MB and its copy no longer fit in them): a rise of the operation's cost
// per byte well beyond the baseline's would be work growing faster than the
// input, a fall at the larger sizes is a fixed cost per call spread thinner.
void PrintScaling()
{
    std::map<std::string, std::vector<const SummaryRow*>> series;
    for (const SummaryRow& row : rows)
        if (!row.series.empty() && SecondsOf(row.op) > 0 && SecondsOf(row.baseline) > 0)
            series[row.series].push_back(&row);
    if (series.empty()) return;
    std::printf("\n== Scaling: cost per byte against the reference size, the smallest unless marked (*); linear:"
                " within +-30%% from the reference on\n");
    std::printf("%-40s %10s %10s %8s %14s %8s\n", "operation", "bytes", "ns/byte", "change", "baseline ns/B",
                "change");
    for (auto& [name, members] : series) {
        std::sort(members.begin(), members.end(), [](const SummaryRow* a, const SummaryRow* b) {
            return TextOf(a->input).size() < TextOf(b->input).size();
        });
        std::size_t reference = 0;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i]->scalingReference) reference = i;
        const std::size_t firstBytes = TextOf(members[reference]->input).size();
        const double firstPerByte = SecondsOf(members[reference]->op) / firstBytes;
        const double firstBasePerByte = SecondsOf(members[reference]->baseline) / firstBytes;
        double worst = 0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const SummaryRow* row = members[i];
            const std::size_t bytes = TextOf(row->input).size();
            const double perByte = SecondsOf(row->op) / bytes;
            const double basePerByte = SecondsOf(row->baseline) / bytes;
            const double change = perByte / firstPerByte - 1;
            // Sizes below the reference show the fixed cost per call, not the scaling.
            if (i >= reference && std::fabs(change) > std::fabs(worst)) worst = change;
            const std::string label = row->op + (i == reference && reference > 0 ? " (*)" : "");
            std::printf("%-40s %10zu %10.4f %+7.0f%% %14.4f %+7.0f%%\n", label.c_str(), bytes, perByte * 1e9,
                        change * 100, basePerByte * 1e9, (basePerByte / firstBasePerByte - 1) * 100);
        }
        if (members.size() - reference < 2) continue;
        std::printf("%-40s cost per byte %s (widest change %+.0f%%)\n", name.c_str(),
                    std::fabs(worst) <= 0.30 ? "within +-30%" : "NOT within +-30%", worst * 100);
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
    // A wrong result makes every figure of that benchmark meaningless.
    for (const std::string& failed : failedChecks) std::fprintf(stderr, "benchmark check failed: %s\n", failed.c_str());
    return failedChecks.empty() ? 0 : 1;
}
