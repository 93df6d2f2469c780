// The invoices of a demo month into one PDF file: a demo business of N customers, its month 6
// generated for every closing-day group (with the ledger run), then every group's invoices
// printed into one PDF, as `rondo-batch invoices` does for one group. Reports pages a second
// and the memory of the process while printing: the resident size after the first tenth of
// the invoices and at the end, which stay apart by little when the pages stream to the file
// instead of piling up. The second argument is the paper: 0 the pre-printed form, 1 plain A4.
//
//   rondo_bench --benchmark_filter=InvoicePrinting

#include "BenchSupport.h"
#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"
#include "reports/InvoicePrinting.h"
#include "store/StoreInit.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// The resident size of the process now, in megabytes.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Fonts and the PDF writer need a GUI application; the benchmark's main() makes none.
void ensureGuiApplication()
{
    static std::unique_ptr<QGuiApplication> app;
    if (app)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rondo_bench";
    static char *argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
    InstallReportFontSubstitutes();
}

void InvoicePrinting(benchmark::State &state)
{
    ensureGuiApplication();
    const int customers = static_cast<int>(state.range(0));
    const InvoiceLayout layout = state.range(1) == 1 ? InvoiceLayout::Plain : InvoiceLayout::Form;
    int invoices = 0, pages = 0, passedOver = 0;
    double wall = 0, cpu = 0, rssTenth = 0, rssEnd = 0, rssBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        StoreInit::create(work.path(), DemoStoreOptions(customers));
        Context ctx;
        OpenStoreForBatch(ctx, work.path());
        const int closingDays[] = {15, 20, 31};
        for (int closingDay : closingDays)
            GenerateSlips(ctx, {6, closingDay, 0});
        const QString pdf = work.filePath(QStringLiteral("invoices.pdf"));
        rssBefore = residentMegabytes();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        PdfTarget target(pdf, QStringLiteral("請求書"));
        invoices = pages = passedOver = 0;
        int printedSoFar = 0;
        InvoicePrintProgress progress;
        progress.printed = [&](const InvoiceData &) {
            ++printedSoFar;
            if (printedSoFar == customers / 10)
                rssTenth = residentMegabytes();
        };
        for (int closingDay : closingDays) {
            const InvoicePrintResult r = PrintInvoices(ctx, {6, closingDay, 0, 0, 0, 0}, target, progress, layout);
            invoices += r.printed;
            pages += r.pages;
            passedOver += r.passedOver;
        }
        if (!target.endDocument())
            state.SkipWithError(target.errorString().toStdString().c_str());
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = CpuSeconds() - cpuStart;
        rssEnd = residentMegabytes();
    }
    state.counters["invoices"] = invoices;
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages / wall;
    state.counters["rss_tenth_MB"] = rssTenth;
    state.counters["rss_end_MB"] = rssEnd;
    std::printf("customers %d, %s: %d invoices (%d pages), %d passed over\n"
                "  printing         %7.3f s wall %7.3f s cpu   %7.1f pages/s wall %7.1f pages/s cpu\n"
                "  resident memory  %7.1f MB before, %7.1f MB after a tenth of the invoices, %7.1f MB at the end\n",
                customers, layout == InvoiceLayout::Plain ? "plain A4" : "form", invoices, pages, passedOver, wall, cpu,
                pages / wall, pages / cpu, rssBefore, rssTenth,
                rssEnd);
}

BENCHMARK(InvoicePrinting)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
