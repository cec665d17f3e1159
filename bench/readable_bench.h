// readable_bench.h -- the viewer block with the [display] switches on and off.
#pragma once

void RegisterReadableBenchmarks();
