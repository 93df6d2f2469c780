// Each printed list over the demo business's month (slips of June for every closing-day group,
// 1,000 and 5,000 customers), written to a PDF file as `rondo-batch print` writes it. Pages
// per second are counted on CPU time, which a machine shared with other work disturbs far
// less than the wall clock. The memory figure is the growth of the process's resident set
// over the list's run: it stays flat when the list streams its rows page by page, whatever the
// number of customers.
//
//   rondo_bench --benchmark_filter=PrintedList

#include "BenchSupport.h"
#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"
#include "reports/CustomerLedgerList.h"
#include "reports/DeliverySheet.h"
#include "reports/GroupSalesList.h"
#include "reports/LoadingList.h"
#include "reports/ProductGrid.h"
#include "reports/ProductSalesSummary.h"
#include "reports/SalesByCustomerList.h"
#include "store/StoreInit.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// The resident set now, in megabytes.
double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A store with the demo business of n customers and the slips of June for every closing day,
// made once per size and kept for the run.
struct DemoMonth
{
    QTemporaryDir dir;
    Context ctx;
};

DemoMonth &demoMonth(int customers)
{
    static std::map<int, std::unique_ptr<DemoMonth>> made;
    auto &slot = made[customers];
    if (!slot) {
        slot = std::make_unique<DemoMonth>();
        StoreInit::create(slot->dir.path(), DemoStoreOptions(customers));
        OpenStoreForBatch(slot->ctx, slot->dir.path());
        for (int closingDay : {15, 20, 31})
            GenerateSlips(slot->ctx, {6, closingDay, 0}, {});
    }
    return *slot;
}

using ListRun = std::function<ListResult(Context &, const ListOutput &)>;

void runList(benchmark::State &state, const ListRun &run)
{
    static int argc = 1;
    static char name[] = "rondo_bench";
    static char *argv[] = {name, nullptr};
    // Text is measured through the font database of a GUI application, on no display.
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    InstallReportFontSubstitutes();
    DemoMonth &demo = demoMonth(static_cast<int>(state.range(0)));
    QTemporaryDir out;
    int pages = 0;
    double cpu = 0;
    double grown = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        const double start = CpuSeconds();
        PdfTarget target(out.filePath(u"list.pdf"_qs));
        ListOutput output;
        output.target = &target;
        output.today = QDate(2010, 7, 1);
        pages = run(demo.ctx, output).pages;
        target.endDocument();
        cpu += CpuSeconds() - start;
        grown = std::max(grown, residentMegabytes() - before);
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_cpu_s"] = pages * static_cast<double>(state.iterations()) / cpu;
    state.counters["rss_growth_MB"] = grown;
}

void PrintedList_LedgerList(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) { return PrintCustomerLedgerList(ctx, LedgerListOrder::Delivery, o); });
}
void PrintedList_SalesByCustomer(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) { return PrintSalesByCustomer(ctx, {6, 0, {}}, o); });
}
void PrintedList_SalesByDistrict(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) { return PrintGroupSales(ctx, {SalesGroup::District, 6, {}}, o); });
}
void PrintedList_SalesByStaff(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) { return PrintGroupSales(ctx, {SalesGroup::Staff, 6, {}}, o); });
}
void PrintedList_ProductSales(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) {
        return PrintProductSales(ctx, {6, ProductPeriodKind::CalendarMonth, {}}, o);
    });
}
void PrintedList_ProductGrid(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) {
        return PrintProductGrid(ctx, {ProductGridPrintPeriod(ctx, 6), 6, 31}, o);
    });
}

// The morning's lists of one day (a Wednesday) for every staff member: the day rule over every
// customer's contracts, then the pages. The goal for the delivery sheet of 5,000 customers is
// under a second.
const QDate morning(2010, 6, 2);
void PrintedList_DeliverySheet(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) { return PrintDeliverySheet(ctx, {morning, 0}, o); });
}
void PrintedList_LoadingList(benchmark::State &state)
{
    runList(state, [](Context &ctx, const ListOutput &o) { return PrintLoadingList(ctx, {morning, morning, 0}, o); });
}

BENCHMARK(PrintedList_LedgerList)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedList_SalesByCustomer)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedList_SalesByDistrict)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedList_SalesByStaff)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedList_ProductSales)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedList_ProductGrid)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedList_DeliverySheet)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintedList_LoadingList)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
