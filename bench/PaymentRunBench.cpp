// The automatic payment of a month on a demo business of 5,000 customers, after the month's
// slip generation and ledger run (not timed): every customer of every closing day booked in
// one run. Beside it, measured in the same run, the plain SQLite baselines: the same number
// of payment slips inserted with prepared statements in one transaction, and the same slips
// with the same ledger rows written as the posting writes them (the paid month's row, the
// brought-forward balance of each later month of the fiscal year, the header's balance).
//
//   rondo_bench --benchmark_filter=PaymentRun

#include "BenchSupport.h"
#include "billing/AutomaticPayment.h"
#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/Statement.h"
#include "store/StoreInit.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

void openStore(Context &ctx, const QString &dir)
{
    OpenStoreForBatch(ctx, dir);
}

void check(int rc, sqlite3 *db, int expected = SQLITE_OK)
{
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// `payments` payment slips of month 6 inserted with one prepared statement in one
// transaction; with `ledger`, each also rewrites its customer's month row 6, the rows of
// months 7 to 3 (fiscal year from April) and the ledger header, one statement per row.
void plainSqliteBaseline(sqlite3 *db, int payments, bool ledger)
{
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *dny = nullptr;
    sqlite3_stmt *row = nullptr;
    sqlite3_stmt *header = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO Dny (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, NouCode, TbnCode, TanCode, "
                             "Kubun, Ngaku, Chousei, Nkei, Nnaiyo, NNo, ZeiCode) "
                             "VALUES (?, 1, 1, 6, '2010-06-20', ?, 0, 1, ?, 1, ?, 0, 0, ' ', 0, 0)",
                             -1, &dny, nullptr),
          db);
    check(sqlite3_prepare_v2(db,
                             "UPDATE TtoD SET Zenkaigaku = ?, Genkin = Genkin + ?, NTotal = NTotal + ? "
                             "WHERE TorCode = ? AND NouCode = 0 AND EigCode = 1 AND Getudo = ?",
                             -1, &row, nullptr),
          db);
    check(sqlite3_prepare_v2(db, "UPDATE Tto SET Zan = Zan - ? WHERE TorCode = ? AND NouCode = 0 AND EigCode = 1", -1,
                             &header, nullptr),
          db);
    for (int i = 0; i < payments; ++i) {
        const int customer = i + 1;
        const sqlite3_int64 amount = 35000000 + 10000LL * (i % 97);
        sqlite3_bind_int(dny, 1, i + 1);
        sqlite3_bind_int(dny, 2, customer);
        sqlite3_bind_int(dny, 3, customer % 5 + 1);
        sqlite3_bind_int64(dny, 4, amount);
        check(sqlite3_step(dny), db, SQLITE_DONE);
        sqlite3_reset(dny);
        if (!ledger)
            continue;
        for (int key : {6, 7, 8, 9, 10, 11, 12, 1, 2, 3}) {
            sqlite3_bind_int64(row, 1, 0);
            sqlite3_bind_int64(row, 2, key == 6 ? amount : 0);
            sqlite3_bind_int64(row, 3, key == 6 ? amount : 0);
            sqlite3_bind_int(row, 4, customer);
            sqlite3_bind_int(row, 5, key);
            check(sqlite3_step(row), db, SQLITE_DONE);
            sqlite3_reset(row);
        }
        sqlite3_bind_int64(header, 1, amount);
        sqlite3_bind_int(header, 2, customer);
        check(sqlite3_step(header), db, SQLITE_DONE);
        sqlite3_reset(header);
    }
    sqlite3_finalize(dny);
    sqlite3_finalize(row);
    sqlite3_finalize(header);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

void PaymentRun(benchmark::State &state)
{
    const int customers = static_cast<int>(state.range(0));
    Phase run, slipsOnly, slipsAndLedger;
    PaymentResult result;
    int64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        QTemporaryDir plain;
        StoreInit::create(work.path(), DemoStoreOptions(customers));
        // The plain store holds the same business with its month posted, for the ledger updates.
        StoreInit::create(plain.path(), DemoStoreOptions(customers));
        for (const QString &dir : {work.path(), plain.path()}) {
            Context ctx;
            openStore(ctx, dir);
            std::vector<int> days;
            Statement q(ctx.YearDatabase, QStringLiteral("SELECT DISTINCT Sime FROM Tor ORDER BY Sime"));
            while (q.step())
                days.push_back(q.column(0).toInt());
            for (int day : days)
                GenerateSlips(ctx, {6, day, 0});
        }
        Context ctx;
        openStore(ctx, work.path());
        Context plainCtx;
        openStore(plainCtx, plain.path());
        state.ResumeTiming();

        const int64_t sentBefore = ctx.YearDatabase.roundTrips();
        Stopwatch watch;
        result = RunAllCustomers(ctx, {2010, 6, 0, 0});
        run = watch.elapsed();
        statements = ctx.YearDatabase.roundTrips() - sentBefore;

        Stopwatch slipsWatch;
        plainSqliteBaseline(plainCtx.YearDatabase.sqliteHandle(), result.booked, false);
        slipsOnly = slipsWatch.elapsed();
        plainCtx.YearDatabase.execute(QStringLiteral("DELETE FROM Dny"));
        Stopwatch ledgerWatch;
        plainSqliteBaseline(plainCtx.YearDatabase.sqliteHandle(), result.booked, true);
        slipsAndLedger = ledgerWatch.elapsed();
    }
    state.counters["booked"] = result.booked;
    state.counters["run_s"] = run.wall;
    state.counters["baseline_s"] = slipsOnly.wall;
    state.counters["ratio"] = run.wall / slipsOnly.wall;
    state.counters["ledger_baseline_s"] = slipsAndLedger.wall;
    state.counters["ledger_ratio"] = run.wall / slipsAndLedger.wall;
    state.counters["statements"] = static_cast<double>(statements);
    std::printf("customers %d: %d payments booked, %d with nothing to pay\n"
                "  payment run         %7.3f s wall %7.3f s cpu\n"
                "  plain SQLite slips  %7.3f s wall %7.3f s cpu   (same number of Dny rows, prepared, one transaction)\n"
                "  ratio               %7.2f   wall %7.2f   cpu\n"
                "  plain SQLite slips + the same ledger rows (10 month rows and the header each)\n"
                "                      %7.3f s wall %7.3f s cpu\n"
                "  ratio               %7.2f   wall %7.2f   cpu\n"
                "  statements sent to the engine by the run: %lld\n",
                customers, result.booked, result.nothingToPay, run.wall, run.cpu, slipsOnly.wall, slipsOnly.cpu,
                run.wall / slipsOnly.wall, run.cpu / slipsOnly.cpu, slipsAndLedger.wall, slipsAndLedger.cpu,
                run.wall / slipsAndLedger.wall, run.cpu / slipsAndLedger.cpu, static_cast<long long>(statements));
}

BENCHMARK(PaymentRun)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
