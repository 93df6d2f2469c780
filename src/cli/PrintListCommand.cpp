/*
 * Implements the print command, which renders one named list into a PDF file or onto a print
 * queue, optionally with CSV and Excel copies of its rows. A table gives each list's own options
 * and its title. runPrint checks the list name and the output paths, then inside RunBillingCommand
 * builds the targets and lets runList dispatch on the name to the list's report function. The CSV
 * and Excel files are committed before the PDF is ended. A failure at any of those steps removes
 * the table files already committed.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "cli/PrinterOption.h"
#include "framework/Context.h"
#include "framework/FiscalYear.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"
#include "print/CsvWriter.h"
#include "masters/ContractPeriod.h"
#include "reports/CustomerLedgerList.h"
#include "reports/DeliverySheet.h"
#include "reports/LoadingList.h"
#include "reports/GroupSalesList.h"
#include "reports/ProductGrid.h"
#include "reports/ProductSalesSummary.h"
#include "reports/SalesByCustomerList.h"
#include "print/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

// The lists, their options and their titles (the PDF's title).
struct ListKind
{
    // Matched against the first command-line argument after conversion to QString.
    const char16_t *name;
    // Used as the title of both the PDF and the Excel file.
    const char16_t *title;
    // Options this list accepts on top of pdf, csv, xlsx and the printer option.
    QStringList options;
};

const QList<ListKind> &lists()
{
    // A function-local static, built once; runPrint keeps a pointer into it for the whole run.
    static const QList<ListKind> all = {
        {u"ledger-list", u"戸配先台帳", {u"order"_qs}},
        {u"sales-by-customer", u"得意先別売上一覧", {u"month"_qs, u"closing-day"_qs}},
        {u"sales-by-district", u"地区別売上集計", {u"month"_qs}},
        {u"sales-by-staff", u"担当者別売上集計", {u"month"_qs}},
        {u"product-sales", u"商品別売上集計", {u"month"_qs, u"period"_qs}},
        {u"product-grid", u"商品管理表", {u"month"_qs, u"closing-day"_qs, u"period"_qs}},
        {u"delivery-sheet", u"配達表", {u"date"_qs, u"staff"_qs}},
        {u"loading-list", u"積込表", {u"date"_qs, u"to"_qs, u"staff"_qs}},
    };
    return all;
}

// A day of the morning's lists: a real date as YYYYMMDD (a usage error otherwise) in the fiscal
// year of the store (a refusal otherwise).
QDate deliveryDate(const BatchArgs &a, const QString &option, const Context &ctx)
{
    const QString typed = a.requiredText(option);
    // A value that does not parse to a valid date is a usage error; a real day outside
    // PeriodStart..PeriodEnd is a refusal instead.
    const QDate date = ContractPeriod::ParseDate(typed);
    if (!date.isValid())
        throw BatchUsageError{u"--%1 must be a date as YYYYMMDD, not '%2'"_qs.arg(option, typed)};
    if (!DateInFiscalYear(date, ctx.settings))
        throw BatchRefusal{u"--%1 %2 is outside the fiscal year (%3 to %4)"_qs.arg(option, typed)
                               .arg(ctx.settings.PeriodStart)
                               .arg(ctx.settings.PeriodEnd)};
    return date;
}

// The days and staff member of the morning's lists.
DeliveryDays deliveryDays(const BatchArgs &a, const Context &ctx, bool range)
{
    DeliveryDays days;
    days.first = deliveryDate(a, u"date"_qs, ctx);
    // Only the loading list reads --to; without it, or for the delivery sheet, the range is the
    // single day of --date.
    days.last = range && a.has(u"to"_qs) ? deliveryDate(a, u"to"_qs, ctx) : days.first;
    // A range that ends before it starts is refused, while equal days give a one-day range.
    if (days.last < days.first)
        throw BatchUsageError{u"--to must not be before --date"_qs};
    // Staff is 0 when not given; the usage text gives 0 as every staff member.
    days.staff = a.number(u"staff"_qs, 0, 999).value_or(0);
    return days;
}

ListResult runList(const QString &list, const BatchArgs &a, Context &ctx, const ListOutput &output)
{
    // The delivery lists and the ledger list return before --month is required, since none of them
    // accepts it.
    if (list == u"delivery-sheet") {
        const DeliveryDays days = deliveryDays(a, ctx, false);
        return PrintDeliverySheet(ctx, {days.first, days.staff}, output);
    }
    if (list == u"loading-list")
        return PrintLoadingList(ctx, deliveryDays(a, ctx, true), output);
    // A lambda, so --closing-day is read only by the lists that accept it; without it, the store's
    // ClosingDay is used.
    const auto closingDay = [&] { return a.number(u"closing-day"_qs, 0, 31).value_or(ctx.settings.ClosingDay); };
    if (list == u"ledger-list") {
        const QString order = a.text(u"order"_qs).value_or(u"delivery"_qs);
        if (order != u"delivery" && order != u"code")
            throw BatchUsageError{u"--order is delivery or code, not "_qs + order};
        return PrintCustomerLedgerList(ctx, order == u"code" ? LedgerListOrder::Code : LedgerListOrder::Delivery,
                                       output);
    }
    // Reached only by the sales lists and the two product lists, all of which take --month.
    const int month = a.requiredNumber(u"month"_qs, 1, 12);
    if (list == u"sales-by-customer")
        return PrintSalesByCustomer(ctx, {month, closingDay(), QString()}, output);
    if (list == u"sales-by-district" || list == u"sales-by-staff")
        return PrintGroupSales(
            ctx, {list == u"sales-by-district" ? SalesGroup::District : SalesGroup::Staff, month, QString()}, output);
    if (list == u"product-sales") {
        const QString period = a.text(u"period"_qs).value_or(u"calendar"_qs);
        if (period != u"calendar" && period != u"company")
            throw BatchUsageError{u"--period is calendar or company, not "_qs + period};
        return PrintProductSales(
            ctx,
            {month, period == u"company" ? ProductPeriodKind::CompanyPeriod : ProductPeriodKind::CalendarMonth, QString()},
            output);
    }
    // Only product-grid reaches this point; its --period takes billing where product-sales takes
    // company.
    const QString period = a.text(u"period"_qs).value_or(u"calendar"_qs);
    if (period != u"calendar" && period != u"billing")
        throw BatchUsageError{u"--period is calendar or billing, not "_qs + period};
    const int day = closingDay();
    return PrintProductGrid(ctx,
                            {period == u"billing" ? ProductGridPeriod(ctx, month, day) : ProductGridPrintPeriod(ctx, month),
                             month, day},
                            output);
}

int runPrint(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty() || args.front().startsWith(u"--"_qs))
        throw BatchUsageError{u"name the list to print: ledger-list, sales-by-customer, sales-by-district, "
                              "sales-by-staff, product-sales, product-grid, delivery-sheet or loading-list"_qs};
    const QString list = args.front();
    const ListKind *kind = nullptr;
    // The eight names in the table are distinct, so at most one entry matches.
    for (const ListKind &k : lists())
        if (list == QString::fromUtf16(k.name))
            kind = &k;
    if (!kind)
        throw BatchUsageError{u"unknown list '"_qs + list +
                              u"' (ledger-list, sales-by-customer, sales-by-district, sales-by-staff, "
                              "product-sales, product-grid, delivery-sheet, loading-list)"_qs};
    // The value options are the three output files plus the list's own; the printer option's name
    // goes in the separate fourth argument.
    const BatchArgs a(args.mid(1), QStringList{u"pdf"_qs, u"csv"_qs, u"xlsx"_qs} + kind->options, {},
                      {QString::fromUtf16(PrinterOption::Name)});
    PrinterOption printer(a);
    // Without --printer, --pdf is required; with --printer, pdf stays empty unless --pdf is also
    // given.
    const QString pdf = a.has(u"pdf"_qs) || !printer.wanted() ? RequiredPdfPath(a) : QString();
    const auto optionalPath = [&a](const QString &option, const QString &name) {
        return a.has(option) ? std::optional(RequiredDocumentPath(a, option, name)) : std::nullopt;
    };
    const std::optional<QString> csvPath = optionalPath(u"csv"_qs, u"CSV"_qs);
    const std::optional<QString> xlsxPath = optionalPath(u"xlsx"_qs, u"Excel"_qs);
    // Paths are compared in absolute form, so out.csv and ./out.csv count as the same file, and an
    // empty PDF path never matches.
    const auto same = [](const QString &a, const std::optional<QString> &b) {
        return !a.isEmpty() && b && QFileInfo(a).absoluteFilePath() == QFileInfo(*b).absoluteFilePath();
    };
    if (same(pdf, csvPath) || same(pdf, xlsxPath) || (csvPath && same(*csvPath, xlsxPath)))
        throw BatchUsageError{u"--pdf, --csv and --xlsx must name different files"_qs};

    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        InstallReportFontSubstitutes();
        const QString title = QString::fromUtf16(kind->title);
        // When printing, PrinterOption picks the file the pages are rendered into, given the PDF
        // path, which may be empty.
        const QString pages = printer.wanted() ? printer.pdfPath(pdf) : pdf;
        PdfTarget target(pages, title);
        std::unique_ptr<CsvWriter> csv = csvPath ? std::make_unique<CsvWriter>(*csvPath) : nullptr;
        std::unique_ptr<XlsxWriter> xlsx = xlsxPath ? std::make_unique<XlsxWriter>(*xlsxPath, title) : nullptr;
        ListOutput output;
        output.target = &target;
        output.csv = csv.get();
        output.xlsx = xlsx.get();
        const ListResult result = runList(list, a, ctx, output);
        // Returning here skips every commit and endDocument, so neither the table files nor the
        // PDF are finished.
        if (result.pages == 0) {
            err << "rondo-batch: nothing to print: the selection has no rows\n";
            return ExitRefused;   // no file is written
        }
        // Every file or none: one that failed takes back those already in place.
        QStringList written;
        const auto takeBack = [&written] {
            for (const QString &path : written)
                QFile::remove(path);
        };
        // The CSV is committed before the Excel file, and each committed path is recorded so that
        // a later failure can remove it.
        for (const auto &[file, path] : {std::pair<TableWriter *, std::optional<QString>>{csv.get(), csvPath},
                                         {xlsx.get(), xlsxPath}}) {
            if (!file)
                continue;
            if (!file->commit()) {
                takeBack();
                err << "rondo-batch: " << file->errorString() << '\n';
                return ExitStoreFailed;
            }
            // The PDF path is never recorded here, so a failing endDocument removes only the table
            // files.
            written << *path;
        }
        if (!target.endDocument()) {
            takeBack();
            err << "rondo-batch: " << target.errorString() << '\n';
            return ExitStoreFailed;
        }
        // The pages go to the queue only after every file is finished; a failed send returns
        // ExitStoreFailed without removing those files.
        if (printer.wanted() && !printer.send(pages, title, out, err))
            return ExitStoreFailed;
        out << list << ": " << target.pageCount() << " pages to ";
        // An empty pdf means the pages went only to the printer, so the queue name is shown
        // instead of a path.
        out << (pdf.isEmpty() ? u"print queue "_qs + printer.queue() : QFileInfo(pdf).absoluteFilePath());
        if (csv)
            out << ", " << csv->rowCount() << " CSV rows to " << QFileInfo(*csvPath).absoluteFilePath();
        if (xlsx)
            out << ", " << xlsx->rowCount() << " Excel rows to " << QFileInfo(*xlsxPath).absoluteFilePath();
        out << '\n';
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"print"_qs,
    u"LIST --pdf FILE | --printer [NAME] [--csv FILE] [--xlsx FILE] [options]\n"
    "      ledger-list [--order delivery|code]\n"
    "      sales-by-customer --month M [--closing-day D]   (D 0: calendar month; default: the company's)\n"
    "      sales-by-district --month M | sales-by-staff --month M\n"
    "      product-sales --month M [--period calendar|company]\n"
    "      product-grid --month M [--closing-day D] [--period calendar|billing]\n"
    "                 (calendar: the calendar month, D labels it; billing: billing month M of the\n"
    "                  customers closing on D)\n"
    "      delivery-sheet --date YYYYMMDD [--staff N]   (N 0: every staff member)\n"
    "      loading-list --date YYYYMMDD [--to YYYYMMDD] [--staff N]"_qs,
    u"print a list into a PDF file or onto a print queue (the default one when no NAME follows --printer), and "
    "its rows into a CSV file (UTF-8 with BOM) with --csv and an Excel file with --xlsx"_qs,
    runPrint});

} // namespace
