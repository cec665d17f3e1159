// bench_main.cpp -- varnook_bench: the portable core's costs against a memchr + memcpy baseline.
#include "bench/bench_host.h"
#include "bench/bench_summary.h"
#include "bench/cleanup_bench.h"
#include "bench/readable_bench.h"
#include "bench/viewer_bench.h"

int main(int argc, char** argv)
{
    InstallBenchHost();
    RegisterViewerBenchmarks();
    RegisterCleanupBenchmarks();
    RegisterReadableBenchmarks();
    return RunBenchmarksWithSummary(argc, argv);
}
