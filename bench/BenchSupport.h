#pragma once

#include "store/StoreInit.h"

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
