// bench_clock.h -- microseconds between two performance-counter readings, for the Wine benches.
#pragma once

#include <windows.h>

inline double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    static const double perTick = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return 1e6 / static_cast<double>(frequency.QuadPart);
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) * perTick;
}
