// bench_summary.h -- the ratios printed after the benchmarks have run.
//
// Every operation is measured next to a baseline over the same bytes: one
// memchr pass plus one memcpy of the input. After the run, each operation's
// time per iteration is divided by its baseline's, and the operations of one
// size series are checked for a cost per byte that stays flat (linear work).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// The bytes an operation and its baseline share, made on first use so that a
// run that filters out the 16 MB cases never builds them.
struct BenchInput {
    std::function<std::string()> make;
    std::string text;
    bool made = false;
};
using SharedInput = std::shared_ptr<BenchInput>;

SharedInput MakeInput(std::function<std::string()> make);
const std::string& TextOf(const SharedInput& input);

struct SummaryRow {
    std::string op;        // benchmark name of the operation
    std::string baseline;  // benchmark name of its memchr + memcpy baseline
    SharedInput input;     // the bytes both work on, for the cost per byte
    double target;         // highest ratio to the baseline aimed at; 0 for none
    std::string series;    // rows of one series differ only in size; empty for none
    // An optional second reference: the operation is divided by it, or, when
    // subtractExtra is set (a copy the operation needs before it can run), it
    // is taken off the operation's time before dividing by the baseline.
    std::string extra;
    bool subtractExtra;
    std::string extraLabel;
    // The size the series' cost per byte is measured against (and from which
    // on it should stay flat); the smallest size when no row of it is marked.
    bool scalingReference = false;
    // What the ratios table calls the row, when not the operation's name (or
    // "... against its <reference>").
    std::string label = "";
};

void AddSummaryRow(const SummaryRow& row);

// Registers "<name>/baseline": per iteration one memchr over the input (for a
// byte it does not hold) and one memcpy of it, terminator included, into a
// buffer of the same size.
void RegisterBaseline(const std::string& name, const SharedInput& input);

// Runs the benchmarks the command line selects, with the console output,
// then prints the ratios of the rows whose benchmarks ran. Returns 0, or 1
// when a benchmark reported that its operation gave a wrong result.
int RunBenchmarksWithSummary(int argc, char** argv);
