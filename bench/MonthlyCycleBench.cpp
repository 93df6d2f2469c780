// The office's month on a demo business of 5,000 customers: slip generation for every
// closing-day group (with the ledger run each generation ends with), a recalculation of the
// month, and beside them plain SQLite baselines: the same numbers of slip headers and lines
// inserted with prepared statements in one transaction into a store of the same schema, and
// SQLite's own INSERT ... SELECT of the very rows the month wrote (headers and lines copied
// from the month's store in one transaction), once as SQLite copies a whole table into an
// empty one of the same shape (its transfer shortcut moves the stored records and index
// entries without decoding them) and once row by row (a WHERE clause turns the shortcut off,
// so each row is decoded, inserted and indexed as any insert does). Times are wall-clock; the
// ratio to the baselines of the same run is what to compare across machines. The statements each
// closing day sends to the engine (as the store's connection counts them) are printed too: on
// a server engine each is a round trip.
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
#include "store/Database.h"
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
#include <vector>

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

// Copies the slip headers and lines of the store at `source` into `db` with SQLite's own
// INSERT ... SELECT, in one transaction; with `rowByRow` a WHERE clause keeps SQLite from
// transferring the stored records whole.
void insertSelectBaseline(sqlite3 *db, const QString &source, bool rowByRow)
{
    sqlite3_stmt *attach = nullptr;
    check(sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS month", -1, &attach, nullptr), db);
    const QByteArray path = source.toUtf8();
    sqlite3_bind_text(attach, 1, path.constData(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    check(rc, db, SQLITE_DONE);
    check(sqlite3_exec(db,
                       rowByRow ? "BEGIN IMMEDIATE; INSERT INTO Dur SELECT * FROM month.Dur WHERE Dno IS NOT NULL; "
                                  "INSERT INTO Dud SELECT * FROM month.Dud WHERE Dno IS NOT NULL; COMMIT"
                                : "BEGIN IMMEDIATE; INSERT INTO Dur SELECT * FROM month.Dur; "
                                  "INSERT INTO Dud SELECT * FROM month.Dud; COMMIT",
                       nullptr, nullptr, nullptr),
          db);
    check(sqlite3_exec(db, "DETACH DATABASE month", nullptr, nullptr, nullptr), db);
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
    Phase generation, ledger, recalc, baseline, insertSelect, insertRows, grouping, posting, clearing;
    int slips = 0, lines = 0, groups = 0, recalcGroups = 0;
    struct Statements
    {
        int closingDay = 0;
        int64_t generation = 0; // up to the ledger run
        int64_t ledger = 0;
    };
    std::vector<Statements> statements;
    int64_t recalcStatements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        QTemporaryDir plain;
        QTemporaryDir copy;
        QTemporaryDir rowCopy;
        const QString workFile = StoreInit::create(work.path(), DemoStoreOptions(customers));
        StoreInit::create(plain.path(), DemoStoreOptions(0));
        StoreInit::create(copy.path(), DemoStoreOptions(0));
        StoreInit::create(rowCopy.path(), DemoStoreOptions(0));
        Context ctx;
        openStore(ctx, work.path());
        const Database &db = ctx.YearDatabase;
        state.ResumeTiming();

        generation = ledger = recalc = baseline = insertSelect = insertRows = grouping = posting = clearing = Phase{};
        slips = lines = groups = 0;
        statements.clear();
        for (int closingDay : {15, 20, 31}) {
            // The generation ends with the ledger run; its first message marks the change.
            std::optional<Stopwatch> ledgerWatch;
            Statements sent{closingDay};
            const int64_t sentBefore = db.roundTrips();
            int64_t sentAtLedger = 0;
            Stopwatch watch;
            GenerationProgress p;
            p.ledger.message = [&](const QString &) {
                if (!ledgerWatch) {
                    watch.addTo(generation);
                    ledgerWatch.emplace();
                    sentAtLedger = db.roundTrips();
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
            sent.generation = sentAtLedger - sentBefore;
            sent.ledger = db.roundTrips() - sentAtLedger;
            statements.push_back(sent);
            if (clearingWatch)
                clearingWatch->addTo(clearing);
            slips += r.slips;
            lines += r.lines;
            groups += r.ledger.groups;
        }
        Context copyCtx;
        openStore(copyCtx, copy.path());
        Stopwatch insertSelectWatch;
        insertSelectBaseline(copyCtx.YearDatabase.sqliteHandle(), workFile, false);
        insertSelectWatch.addTo(insertSelect);
        Context rowCopyCtx;
        openStore(rowCopyCtx, rowCopy.path());
        Stopwatch insertRowsWatch;
        insertSelectBaseline(rowCopyCtx.YearDatabase.sqliteHandle(), workFile, true);
        insertRowsWatch.addTo(insertRows);

        const int64_t sentBeforeRecalc = db.roundTrips();
        Stopwatch recalcWatch;
        const RecalcResult rr = RecalcMonthSales(ctx, 6);
        recalcWatch.addTo(recalc);
        recalcStatements = db.roundTrips() - sentBeforeRecalc;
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
    state.counters["month_s"] = generation.wall + ledger.wall;
    state.counters["insert_select_s"] = insertSelect.wall;
    state.counters["month_ratio"] = (generation.wall + ledger.wall) / insertSelect.wall;
    state.counters["insert_rows_s"] = insertRows.wall;
    state.counters["month_rows_ratio"] = (generation.wall + ledger.wall) / insertRows.wall;
    state.counters["ledger_s"] = ledger.wall;
    state.counters["recalc_s"] = recalc.wall;
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    std::printf("customers %d: %d slips, %d lines\n"
                "  generation       %7.3f s wall %7.3f s cpu\n"
                "  plain SQLite     %7.3f s wall %7.3f s cpu   (same rows, prepared, one transaction)\n"
                "  ratio            %7.2f   wall %7.2f   cpu\n"
                "  ledger runs      %7.3f s wall %7.3f s cpu   (%d groups, the month of all customers)\n"
                "    grouping       %7.3f s wall %7.3f s cpu\n"
                "    posting        %7.3f s wall %7.3f s cpu\n"
                "    writing, flags %7.3f s wall %7.3f s cpu\n"
                "  recalculation    %7.3f s wall %7.3f s cpu   (%d groups)\n"
                "  peak memory      %7.1f MB\n",
                customers, slips, lines, generation.wall, generation.cpu, baseline.wall, baseline.cpu,
                generation.wall / baseline.wall, generation.cpu / baseline.cpu, ledger.wall, ledger.cpu, groups,
                grouping.wall, grouping.cpu, posting.wall, posting.cpu, clearing.wall, clearing.cpu, recalc.wall,
                recalc.cpu, recalcGroups, peakRssMegabytes());
    const Phase month{generation.wall + ledger.wall, generation.cpu + ledger.cpu};
    std::printf("  month            %7.3f s wall %7.3f s cpu   (every closing day's generation and ledger run)\n"
                "  INSERT ... SELECT%7.3f s wall %7.3f s cpu   (SQLite copying the month's slips and lines)\n"
                "  month ratio      %7.2f   wall %7.2f   cpu\n"
                "  row by row       %7.3f s wall %7.3f s cpu   (the same copy without the transfer shortcut)\n"
                "  month ratio      %7.2f   wall %7.2f   cpu\n",
                month.wall, month.cpu, insertSelect.wall, insertSelect.cpu, month.wall / insertSelect.wall,
                month.cpu / insertSelect.cpu, insertRows.wall, insertRows.cpu, month.wall / insertRows.wall,
                month.cpu / insertRows.cpu);
    for (const Statements &s : statements)
        std::printf("  statements, closing day %2d: %8lld generation %8lld ledger run\n", s.closingDay,
                    static_cast<long long>(s.generation), static_cast<long long>(s.ledger));
    std::printf("  statements, recalculation:   %8lld\n", static_cast<long long>(recalcStatements));
}

BENCHMARK(MonthlyCycle)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
