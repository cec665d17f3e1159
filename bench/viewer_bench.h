// viewer_bench.h -- benchmarks of the viewer's header block.
#pragma once

// Registers, for each header (a typical one, 64 fields with 32 chosen names,
// and ":" lines of growing length that every name matches), the block's
// building, the bare fresh copy of the header it needs, and their baseline.
void RegisterViewerBenchmarks();
