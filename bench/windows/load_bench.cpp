// load_bench.cpp -- varnook_load_bench.exe: the client's cost of loading a plug-in, against an empty one.
//
// Usage: varnook_load_bench.exe PLUGIN EMPTY [ITERATIONS [ROUNDS]]
// One iteration is what the client does with a plug-in from its start to its
// end: LoadLibraryA (the module binds to the client's functions), the look-up
// of the 16 callbacks, BKC_OnStart (which reads the settings file beside the
// module, if there is one), FreeLibrary. Timed with QueryPerformanceCounter
// inside the process, so Wine's own start-up is not counted. Rounds alternate
// between the modules; the median round of each, step by step, and the ratio
// of their totals are printed.
// Exit status: 0 done, 1 usage, 3 a module refused to load.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/windows/bench_clock.h"
#include "hoststub/host_stub.h"

namespace {

constexpr const char* kClientSystemLibraries[] = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                                                   "comctl32.dll", "shell32.dll", "ole32.dll"};

// Microseconds per iteration spent in each step of the cycle.
struct CycleTimes {
    double load;   // LoadLibraryA, with the module's binding, and the callback look-up
    double start;  // BKC_OnStart
    double unload; // FreeLibrary
    double Total() const { return load + start + unload; }
};

// Runs iterations cycles of the module at path. Returns false when it did
// not load.
bool TimeLoadCycles(const char* path, int iterations, CycleTimes& times)
{
    times = CycleTimes{};
    for (int i = 0; i < iterations; ++i) {
        LARGE_INTEGER marks[4];
        PluginCallbacks plugin;
        QueryPerformanceCounter(&marks[0]);
        if (!LoadPlugin(path, plugin)) return false;
        QueryPerformanceCounter(&marks[1]);
        if (plugin.BKC_OnStart != nullptr) plugin.BKC_OnStart();
        QueryPerformanceCounter(&marks[2]);
        UnloadPlugin(plugin);
        QueryPerformanceCounter(&marks[3]);
        times.load += Microseconds(marks[0], marks[1]) / iterations;
        times.start += Microseconds(marks[1], marks[2]) / iterations;
        times.unload += Microseconds(marks[2], marks[3]) / iterations;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PLUGIN EMPTY [ITERATIONS [ROUNDS]]\n", argv[0]);
        return 1;
    }
    const char* paths[2] = {argv[1], argv[2]};
    const int iterations = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 9;

    // The client has these system libraries mapped for its whole life; a
    // plug-in that imports them finds them there and does not pay for them.
    for (const char* system : kClientSystemLibraries) LoadLibraryA(system);

    // The first load reads the files from disk; the client pays it once,
    // the loop measures the loads after it.
    CycleTimes warmUp;
    for (const char* path : paths) {
        if (!TimeLoadCycles(path, 1, warmUp)) {
            std::fprintf(stderr, "%s refused to load\n", path);
            return 3;
        }
    }
    std::vector<CycleTimes> perRound[2];
    for (int round = 0; round < rounds; ++round) {
        // Alternating which goes first spreads drift over both.
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            CycleTimes times;
            TimeLoadCycles(paths[which], iterations, times);
            perRound[which].push_back(times);
        }
        std::printf("round %d: plug-in %.1f us, empty %.1f us\n", round + 1, perRound[0].back().Total(),
                    perRound[1].back().Total());
    }
    // The round with the median total, for each module.
    CycleTimes median[2];
    for (int which = 0; which < 2; ++which) {
        std::vector<CycleTimes>& all = perRound[which];
        std::sort(all.begin(), all.end(),
                  [](const CycleTimes& a, const CycleTimes& b) { return a.Total() < b.Total(); });
        median[which] = all[all.size() / 2];
    }
    std::printf("median of %d rounds of %d cycles, us per cycle:  load+look-up  BKC_OnStart  unload  total\n", rounds,
                iterations);
    const char* labels[2] = {"plug-in", "empty"};
    for (int which = 0; which < 2; ++which) {
        std::printf("  %-8s %12.1f %12.1f %7.1f %7.1f\n", labels[which], median[which].load, median[which].start,
                    median[which].unload, median[which].Total());
    }
    std::printf("load ratio: %.2f\n", median[0].Total() / median[1].Total());
    return 0;
}
