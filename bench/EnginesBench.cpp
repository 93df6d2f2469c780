// The office's month on a demo business of 5,000 customers on both engines in one run: slip
// generation for every closing-day group (each ending with its ledger run) and a
// recalculation, first on a store file (SQLite), then on the office's database on a
// PostgreSQL server reached through a Unix socket. Prints each engine's times, the ratio of
// the server's to the file's, and the round trips (statements sent and waited for) of each
// closing day.
//
// The server: RONDO_BENCH_PG names one (a URL of a database whose user may create
// databases); without it the benchmark starts a throw-away cluster of its own
// (scripts/pg-cluster) and stops it afterwards.
//
//   rondo_bench --benchmark_filter=MonthOnBothEngines

#include "BenchSupport.h"
#include "billing/LedgerRun.h"
#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/Database.h"
#include "store/StoreInit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// A server for the run: the one RONDO_BENCH_PG names, or a throw-away cluster.
class BenchServer
{
public:
    BenchServer()
    {
        m_url = qEnvironmentVariable("RONDO_BENCH_PG");
        if (!m_url.isEmpty())
            return;
        m_cluster = u"/tmp/rondo-bench-pg-%1"_qs.arg(QCoreApplication::applicationPid());
        QProcess start;
        start.start(QString::fromUtf8(RONDO_PG_CLUSTER), {u"start"_qs, m_cluster});
        if (!start.waitForFinished(120000) || start.exitCode() != 0)
            throw std::runtime_error("cannot start a PostgreSQL cluster: " + start.readAllStandardError().toStdString());
        m_url = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
    }
    ~BenchServer()
    {
        if (!m_cluster.isEmpty())
            QProcess::execute(QString::fromUtf8(RONDO_PG_CLUSTER), {u"stop"_qs, m_cluster});
    }

    // A new database for one office; its URL.
    QString newDatabase(const QString &name)
    {
        Database admin;
        admin.openServer(m_url);
        admin.executeScript(u"DROP DATABASE IF EXISTS "_qs + name + u" WITH (FORCE)"_qs);
        admin.executeScript(u"CREATE DATABASE "_qs + name);
        // postgresql://[user@][host][/database][?options]: the database part is replaced.
        const int authority = m_url.indexOf(u"://"_qs) + 3;
        int path = m_url.indexOf(u'/', authority);
        const int query = m_url.indexOf(u'?', authority);
        if (path < 0 || (query >= 0 && path > query))
            path = query < 0 ? m_url.size() : query;
        return m_url.left(path) + u'/' + name + (query < 0 ? QString() : m_url.mid(query));
    }

private:
    QString m_url;
    QString m_cluster;
};

struct Month
{
    Phase generation; // the three generations with their ledger runs
    Phase recalc;
    std::vector<int64_t> roundTrips; // per closing day
    int slips = 0;
    int lines = 0;
};

Month runMonth(Context &ctx)
{
    Month m;
    Phase one;
    for (int closingDay : {15, 20, 31}) {
        const int64_t before = ctx.YearDatabase.roundTrips();
        const Stopwatch watch;
        const GenerationResult r = GenerateSlips(ctx, {6, closingDay, 0});
        one = watch.elapsed();
        m.generation.wall += one.wall;
        m.generation.cpu += one.cpu;
        m.roundTrips.push_back(ctx.YearDatabase.roundTrips() - before);
        m.slips += r.slips;
        m.lines += r.lines;
    }
    const Stopwatch watch;
    RecalcMonthSales(ctx, 6);
    m.recalc = watch.elapsed();
    return m;
}

void MonthOnBothEngines(benchmark::State &state)
{
    const int customers = static_cast<int>(state.range(0));
    BenchServer server;
    Month files, onServer;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir fileOffice;
        QTemporaryDir serverOffice;
        StoreInit::create(fileOffice.path(), DemoStoreOptions(customers));
        QFile url(QDir(serverOffice.path()).filePath(u"DATABASE.URL"_qs));
        if (!url.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write DATABASE.URL");
        url.write(server.newDatabase(u"rondo_bench"_qs).toUtf8());
        url.close();
        StoreInit::create(serverOffice.path(), DemoStoreOptions(customers));
        Context fileCtx, serverCtx;
        OpenStoreForBatch(fileCtx, fileOffice.path());
        OpenStoreForBatch(serverCtx, serverOffice.path());
        state.ResumeTiming();

        files = runMonth(fileCtx);
        onServer = runMonth(serverCtx);
    }
    state.counters["file_s"] = files.generation.wall + files.recalc.wall;
    state.counters["server_s"] = onServer.generation.wall + onServer.recalc.wall;
    state.counters["ratio"] = state.counters["server_s"] / state.counters["file_s"];
    std::printf("customers %d: %d slips, %d lines (server: %d slips, %d lines)\n"
                "                         store file (SQLite)        server (PostgreSQL, Unix socket)   ratio\n"
                "  generation + ledger  %7.3f s wall %7.3f s cpu   %7.3f s wall %7.3f s cpu   %5.2f\n"
                "  recalculation        %7.3f s wall %7.3f s cpu   %7.3f s wall %7.3f s cpu   %5.2f\n"
                "  round trips per closing day (15, 20, 31): server %lld, %lld, %lld (statements on the file: "
                "%lld, %lld, %lld)\n",
                customers, files.slips, files.lines, onServer.slips, onServer.lines, files.generation.wall,
                files.generation.cpu, onServer.generation.wall, onServer.generation.cpu,
                onServer.generation.wall / files.generation.wall, files.recalc.wall, files.recalc.cpu,
                onServer.recalc.wall, onServer.recalc.cpu, onServer.recalc.wall / files.recalc.wall,
                static_cast<long long>(onServer.roundTrips[0]), static_cast<long long>(onServer.roundTrips[1]),
                static_cast<long long>(onServer.roundTrips[2]), static_cast<long long>(files.roundTrips[0]),
                static_cast<long long>(files.roundTrips[1]), static_cast<long long>(files.roundTrips[2]));
}

BENCHMARK(MonthOnBothEngines)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
