// cleanup_bench.h -- benchmarks of the composition cleanup.
#pragma once

// Registers the cleanup of quoted texts of 1 KB to 16 MB in five shapes, the
// reading of X-Becky-Sign from large sources, and their baselines.
void RegisterCleanupBenchmarks();
