// The office's month on a demo business of 5,000 customers: slip generation for every
// closing-day group (with the ledger run each generation ends with), a recalculation of the
// month, and beside them the plain SQLite baseline: the same numbers of slip headers and
// lines inserted with prepared statements in one transaction into a store of the same
// schema. Times are wall-clock; the ratio to the baseline of the same run is what to compare
// across machines.
//
// CPU times are printed beside the wall-clock times: on a machine shared with other work the
// wall-clock swings with the load, the CPU time much less.
//
//   rondo_bench --benchmark_filter=MonthlyCycle

#include "BenchSupport.h"
#include "billing/LedgerRun.h"
#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/StoreInit.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

double peakRssMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes on Linux
}

void openStore(Context &ctx, const QString &dir)
{
    OpenStoreForBatch(ctx, dir);
}

void check(int rc, sqlite3 *db, int expected = SQLITE_OK)
{
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Inserts `slips` slip headers and `lines` slip lines, spread over the slips, with plain
// prepared statements of the SQLite C API in one transaction.
void plainSqliteBaseline(sqlite3 *db, int slips, int lines)
{
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *dur = nullptr;
    sqlite3_stmt *dud = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO Dur (Dno, EigCode, Hizuke, TorCode, NouCode, Kubun, TbnCode, TanCode, "
                             "TakCode, SNo, Koguchi, Tekiyo, Point) VALUES (?, 1, ?, ?, 0, 0, 0, ?, 0, 0, 0, ' ', 0)",
                             -1, &dur, nullptr),
          db);
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO Dud (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, Kubun, HinCode, SizCode, "
                             "HinNamae, SizNamae, TniCode, Suu, STanka, SGaku, UTanka, UGaku, ZeiFlag, Zeigaku, "
                             "ThiFlag) VALUES (?, ?, 1, 6, ?, ?, 0, ?, '0000000000000', ?, ' ', 1, ?, 0, 0, ?, ?, 0, "
                             "?, -1)",
                             -1, &dud, nullptr),
          db);
    const QByteArray name = QStringLiteral("特選牛乳 180ml").toUtf8();
    int written = 0;
    for (int s = 0; s < slips; ++s) {
        const int customer = s / 25 + 1;
        char day[11];
        std::snprintf(day, sizeof day, "2010-%02d-%02d", 5 + (s % 31) / 11, 1 + s % 28);
        sqlite3_bind_int(dur, 1, s + 1);
        sqlite3_bind_text(dur, 2, day, 10, SQLITE_TRANSIENT);
        sqlite3_bind_int(dur, 3, customer);
        sqlite3_bind_int(dur, 4, customer % 5 + 1);
        check(sqlite3_step(dur), db, SQLITE_DONE);
        sqlite3_reset(dur);
        // The lines spread evenly: slip s gets its share of the total.
        const int upTo = static_cast<int>(static_cast<long long>(lines) * (s + 1) / slips);
        for (int eda = 1; written < upTo; ++eda, ++written) {
            char code[14];
            std::snprintf(code, sizeof code, "49000000000%02d", (written % 12) & 0x3f);
            sqlite3_bind_int(dud, 1, s + 1);
            sqlite3_bind_int(dud, 2, eda);
            sqlite3_bind_text(dud, 3, day, 10, SQLITE_TRANSIENT);
            sqlite3_bind_int(dud, 4, customer);
            sqlite3_bind_text(dud, 5, code, 13, SQLITE_TRANSIENT);
            sqlite3_bind_text(dud, 6, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(dud, 7, 1 + written % 2);
            sqlite3_bind_int64(dud, 8, 800000);
            sqlite3_bind_int64(dud, 9, 800000 * (1 + written % 2));
            sqlite3_bind_int64(dud, 10, 0);
            check(sqlite3_step(dud), db, SQLITE_DONE);
            sqlite3_reset(dud);
        }
    }
    sqlite3_finalize(dur);
    sqlite3_finalize(dud);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Wall-clock and CPU seconds of one phase.
struct Phase
{
    double wall = 0;
    double cpu = 0;
};

struct Stopwatch
{
    Clock::time_point wall = Clock::now();
    double cpu = CpuSeconds();
    void addTo(Phase &p) const
    {
        p.wall += secondsSince(wall);
        p.cpu += CpuSeconds() - cpu;
    }
};

void MonthlyCycle(benchmark::State &state)
{
    const int customers = static_cast<int>(state.range(0));
    Phase generation, ledger, recalc, baseline, grouping, posting, clearing;
    int slips = 0, lines = 0, groups = 0, recalcGroups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        QTemporaryDir plain;
        StoreInit::create(work.path(), DemoStoreOptions(customers));
        StoreInit::create(plain.path(), DemoStoreOptions(0));
        Context ctx;
        openStore(ctx, work.path());
        state.ResumeTiming();

        generation = ledger = recalc = baseline = Phase{};
        slips = lines = groups = 0;
        for (int closingDay : {15, 20, 31}) {
            // The generation ends with the ledger run; its first message marks the change.
            std::optional<Stopwatch> ledgerWatch;
            Stopwatch watch;
            GenerationProgress p;
            p.ledger.message = [&](const QString &) {
                if (!ledgerWatch) {
                    watch.addTo(generation);
                    ledgerWatch.emplace();
                }
            };
            std::optional<Stopwatch> postingWatch, clearingWatch;
            p.ledger.progress = [&](int done, int total) {
                if (done == 0) {
                    ledgerWatch->addTo(grouping);
                    postingWatch.emplace();
                }
                if (done == total) {
                    postingWatch->addTo(posting);
                    clearingWatch.emplace();
                }
            };
            const GenerationResult r = GenerateSlips(ctx, {6, closingDay, 0}, p);
            ledgerWatch->addTo(ledger);
            if (clearingWatch)
                clearingWatch->addTo(clearing);
            slips += r.slips;
            lines += r.lines;
            groups += r.ledger.groups;
        }
        Stopwatch recalcWatch;
        const RecalcResult rr = RecalcMonthSales(ctx, 6);
        recalcWatch.addTo(recalc);
        recalcGroups = rr.run.groups;

        Context plainCtx;
        openStore(plainCtx, plain.path());
        Stopwatch baselineWatch;
        plainSqliteBaseline(plainCtx.YearDatabase.sqliteHandle(), slips, lines);
        baselineWatch.addTo(baseline);
    }
    state.counters["slips"] = slips;
    state.counters["lines"] = lines;
    state.counters["groups"] = groups;
    state.counters["generation_s"] = generation.wall;
    state.counters["baseline_s"] = baseline.wall;
    state.counters["gen_ratio"] = generation.wall / baseline.wall;
    state.counters["gen_cpu_ratio"] = generation.cpu / baseline.cpu;
    state.counters["ledger_s"] = ledger.wall;
    state.counters["recalc_s"] = recalc.wall;
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    std::printf("customers %d: %d slips, %d lines\n"
                "  generation       %7.3f s wall %7.3f s cpu\n"
                "  plain SQLite     %7.3f s wall %7.3f s cpu   (same rows, prepared, one transaction)\n"
                "  ratio            %7.2f   wall %7.2f   cpu\n"
                "  ledger runs      %7.3f s wall %7.3f s cpu   (%d groups, the month of all customers)\n"
                "  recalculation    %7.3f s wall %7.3f s cpu   (%d groups)\n"
                "    grouping       %7.3f s wall %7.3f s cpu\n"
                "    posting        %7.3f s wall %7.3f s cpu\n"
                "    flags, commit  %7.3f s wall %7.3f s cpu\n"
                "  peak memory      %7.1f MB\n",
                customers, slips, lines, generation.wall, generation.cpu, baseline.wall, baseline.cpu,
                generation.wall / baseline.wall, generation.cpu / baseline.cpu, ledger.wall, ledger.cpu, groups,
                recalc.wall, recalc.cpu, recalcGroups, grouping.wall, grouping.cpu, posting.wall, posting.cpu,
                clearing.wall, clearing.cpu, peakRssMegabytes());
}

BENCHMARK(MonthlyCycle)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
