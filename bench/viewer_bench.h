// viewer_bench.h -- benchmarks of the viewer's header block.
#pragma once

// Registers, for each header (a typical one, 64 fields with 32 chosen names,
// ":" lines of growing length that every name matches, today's fields below
// a trace of 46 or 92 lines and of up to 400,000, and 400,000 lines of ":"),
// the block's building, the bare fresh copy of the header it needs, and their
// baseline.
void RegisterViewerBenchmarks();
