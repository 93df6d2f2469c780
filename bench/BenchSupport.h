#pragma once

#include "store/StoreInit.h"

#include <chrono>
#include <ctime>

// What the benchmarks share: the demo store they build and the process's CPU time.

// A fiscal-2010 store from April, closing day 31, with `customers` demo customers (seed 1).
inline NewStoreOptions DemoStoreOptions(int customers)
{
    NewStoreOptions o;
    o.year = 2010;
    o.startMonth = 4;
    o.closingDay = 31;
    o.demoCustomers = customers;
    o.seed = 1;
    return o;
}

// CPU seconds of this process: on a machine shared with other work the wall-clock times
// swing with the load, the CPU times much less.
inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Wall-clock and CPU seconds of one phase of a run.
struct Phase
{
    double wall = 0;
    double cpu = 0;
};

// Started when made; elapsed() is the phase since then.
struct Stopwatch
{
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = CpuSeconds();
    Phase elapsed() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), CpuSeconds() - cpu};
    }
};
