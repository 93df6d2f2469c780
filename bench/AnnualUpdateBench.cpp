// The annual update of a demo business of 5,000 customers with a year of slips: one run per
// closing-day group (15, 20, month end; the first makes the 2011 store), the last starting the
// new year. Beside it the plain SQLite baseline: the same store file copied once through the
// backup API, the least the first run has to do. The store is built before the clock starts.
//
// CPU times are printed beside the wall-clock times: on a machine shared with other work the
// wall-clock swings with the load, the CPU time much less.
//
//   rondo_bench --benchmark_filter=AnnualUpdate

#include "BenchSupport.h"
#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/Database.h"
#include "store/StoreInit.h"
#include "yearend/AnnualUpdate.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The demo store of the office folder with `months` billing months of slips from April on,
// each generated for every closing-day group and posted to the ledger.
QString demoYear(const QString &dir, int customers, int months, int &slips)
{
    const QString path = StoreInit::create(dir, DemoStoreOptions(customers));
    Context ctx;
    OpenStoreForBatch(ctx, dir);
    slips = 0;
    for (int i = 0; i < months; ++i)
        for (int closingDay : {15, 20, 31})
            slips += GenerateSlips(ctx, {(3 + i) % 12 + 1, closingDay, 0}).slips;
    return path;
}

void AnnualUpdate(benchmark::State &state)
{
    const int customers = static_cast<int>(state.range(0));
    const int months = static_cast<int>(state.range(1));
    Phase total, first, baseline;
    int slips = 0, carried = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir office;
        QTemporaryDir plain;
        const QString path = demoYear(office.path(), customers, months, slips);
        state.ResumeTiming();

        const Stopwatch all;
        carried = 0;
        for (int closingDay : {15, 20, 31}) {
            const Stopwatch one;
            const AnnualUpdateResult r = RunAnnualUpdate(office.path(), true, {2010, closingDay, closingDay == 31});
            if (r.storeCreated)
                first = one.elapsed();
            carried += r.balancesCarried;
        }
        total = all.elapsed();

        state.PauseTiming();
        Database db;
        db.open(path);
        const Stopwatch copy;
        db.backupTo(plain.filePath(u"copy.db"_qs));
        baseline = copy.elapsed();
        state.ResumeTiming();
    }
    state.counters["slips"] = slips;
    state.counters["carried"] = carried;
    state.counters["update_s"] = total.wall;
    state.counters["update_cpu_s"] = total.cpu;
    state.counters["baseline_s"] = baseline.wall;
    std::printf("customers %d, %d months, %d slips, %d balances carried\n"
                "  three closing days %7.3f s wall %7.3f s cpu   (the last starts the new year)\n"
                "    first (new store)%7.3f s wall %7.3f s cpu\n"
                "  plain backup copy  %7.3f s wall %7.3f s cpu   (the same file, backup API)\n"
                "  ratio              %7.2f   wall %7.2f   cpu\n",
                customers, months, slips, carried, total.wall, total.cpu, first.wall, first.cpu, baseline.wall,
                baseline.cpu, total.wall / baseline.wall, total.cpu / baseline.cpu);
}

BENCHMARK(AnnualUpdate)->Args({5000, 12})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
