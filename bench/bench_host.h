// bench_host.h -- a lean stand-in for the mail client, for the benchmarks.
//
// Unlike the test host it records nothing: its allocator is the C heap
// (malloc/realloc) as a real client's would be, and a block handed over with
// BKA_SetText / BKA_CompSetText is freed at once, as the client frees it once
// shown. So a benchmark pays what the plug-in costs inside the client.
#pragma once

#include <string>
#include <vector>

#include "host/host_api.h"

// BKA_GetHeader hands out this buffer (the benchmark refreshes its bytes);
// BKA_GetText writes "text/plain".
extern std::vector<char> BenchHeader;

// BKA_CompGetText hands out this buffer as a "text/plain" composition text;
// BKA_CompGetSource a fresh copy of BenchCompSource on every call.
extern std::vector<char> BenchCompText;
extern std::string BenchCompSource;

// When not null, BKA_Alloc and every BKA_ReAlloc append the size asked for.
extern std::vector<int>* BenchAllocSizes;

// Points the HostApi entries the portable core calls at the bench host.
void InstallBenchHost();

// Sets HeaderSelection to these names (heap copies) and the flag.
void SelectHeaderNames(const std::vector<const char*>& names, bool showMissing);
