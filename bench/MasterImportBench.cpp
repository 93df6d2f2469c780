// A dealer's start with Rondo: 5,000 customers and their 15,000 contract lines (three each)
// taken in from files as a spreadsheet saves them (CP932), into a store of the demo business
// that does not yet hold them. The customers' file is the demo customers' own export under
// new codes, so every field is one the screens accept. Seconds are counted on the wall clock
// (what the operator waits) and on CPU time.
//
//   rondo_bench --benchmark_filter=MasterImport

#include "BenchSupport.h"
#include "framework/Context.h"
#include "framework/CsvText.h"
#include "framework/StoreOpen.h"
#include "masters/MasterFile.h"
#include "print/CsvWriter.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreInit.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Customers = 5000;
constexpr int NewCodeBase = 100000;

QByteArray cp932(const QStringList &lines)
{
    return QStringEncoder("CP932").encode(lines.join(u"\r\n"_qs) + u"\r\n"_qs);
}

// The customers' export with every code moved past the stored ones.
QByteArray newCustomersFile(Context &ctx, const QString &folder)
{
    const QString path = folder + u"/export.csv"_qs;
    CsvWriter csv(path);
    ExportMaster(ctx.YearDatabase, MasterKind::Customers, csv);
    QFile f(path);
    if (!csv.commit() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    const CsvRecords records = SplitCsvRecords(DecodeCsvBytes(f.readAll()).text);
    QStringList lines;
    for (const CsvRecord &r : records.records) {
        if (r.isBlank())
            continue;
        QStringList fields = r.fields;
        if (r.row > 1)
            fields[0] = QString::number(NewCodeBase + fields[0].toInt());
        for (QString &field : fields)
            field = CsvWriter::quoted(field);
        lines << fields.join(u',');
    }
    return cp932(lines);
}

// Three lines for each new customer, of the first three products and the first pattern.
QByteArray newContractsFile(Context &ctx)
{
    QStringList products;
    Statement st = ctx.YearDatabase.prepare(u"SELECT Code FROM Hin ORDER BY Code"_qs);
    while (st.step() && products.size() < 3)
        products << QString::number(st.column(0).toString().toLongLong());
    const QString pattern = ctx.YearDatabase.scalar(u"SELECT MIN(Code) FROM Pat"_qs).toString();
    QStringList lines{u"戸配先コード,行,商品コード,税,ﾊﾟﾀｰﾝ,契約開始日,契約終了日"_qs};
    for (int code = 1; code <= Customers; ++code)
        for (int line = 1; line <= 3; ++line)
            lines << u"%1,%2,%3,有,%4,2010/4/1,"_qs.arg(NewCodeBase + code).arg(line).arg(products[line - 1], pattern);
    return cp932(lines);
}

void MasterImport_CustomersAndContracts(benchmark::State &state)
{
    Phase customers, contracts;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        StoreInit::create(dir.path(), DemoStoreOptions(Customers));
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        const QByteArray customersFile = newCustomersFile(ctx, dir.path());
        const QByteArray contractsFile = newContractsFile(ctx);
        state.ResumeTiming();

        const Stopwatch first;
        const ImportReport c = ImportMasterBytes(ctx.YearDatabase, ctx.settings, MasterKind::Customers, customersFile, false);
        customers = first.elapsed();
        const Stopwatch second;
        const ImportReport k = ImportMasterBytes(ctx.YearDatabase, ctx.settings, MasterKind::Contracts, contractsFile, false);
        contracts = second.elapsed();
        if (c.refused() || k.refused() || !k.written)
            state.SkipWithError("the files were refused");
        added = c.added();
    }
    state.counters["customers_added"] = added;
    state.counters["customers_wall_s"] = customers.wall;
    state.counters["contracts_wall_s"] = contracts.wall;
    state.counters["total_wall_s"] = customers.wall + contracts.wall;
    state.counters["total_cpu_s"] = customers.cpu + contracts.cpu;
}

BENCHMARK(MasterImport_CustomersAndContracts)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
