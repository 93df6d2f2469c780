#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"
#include "print/CsvWriter.h"
#include "reports/CustomerLedgerList.h"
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
    const char16_t *name;
    const char16_t *title;
    QStringList options;
};

const QList<ListKind> &lists()
{
    static const QList<ListKind> all = {
        {u"ledger-list", u"戸配先台帳", {u"order"_qs}},
        {u"sales-by-customer", u"得意先別売上一覧", {u"month"_qs, u"closing-day"_qs}},
        {u"sales-by-district", u"地区別売上集計", {u"month"_qs}},
        {u"sales-by-staff", u"担当者別売上集計", {u"month"_qs}},
        {u"product-sales", u"商品別売上集計", {u"month"_qs, u"period"_qs}},
        {u"product-grid", u"商品管理表", {u"month"_qs, u"closing-day"_qs, u"period"_qs}},
    };
    return all;
}

ListResult runList(const QString &list, const BatchArgs &a, Context &ctx, const ListOutput &output)
{
    const auto closingDay = [&] { return a.number(u"closing-day"_qs, 0, 31).value_or(ctx.settings.ClosingDay); };
    if (list == u"ledger-list") {
        const QString order = a.text(u"order"_qs).value_or(u"delivery"_qs);
        if (order != u"delivery" && order != u"code")
            throw BatchUsageError{u"--order is delivery or code, not "_qs + order};
        return PrintCustomerLedgerList(ctx, order == u"code" ? LedgerListOrder::Code : LedgerListOrder::Delivery,
                                       output);
    }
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
                              "sales-by-staff, product-sales or product-grid"_qs};
    const QString list = args.front();
    const ListKind *kind = nullptr;
    for (const ListKind &k : lists())
        if (list == QString::fromUtf16(k.name))
            kind = &k;
    if (!kind)
        throw BatchUsageError{u"unknown list '"_qs + list +
                              u"' (ledger-list, sales-by-customer, sales-by-district, sales-by-staff, "
                              "product-sales, product-grid)"_qs};
    const BatchArgs a(args.mid(1), QStringList{u"pdf"_qs, u"csv"_qs, u"xlsx"_qs} + kind->options);
    const QString pdf = RequiredPdfPath(a);
    const auto optionalPath = [&a](const QString &option, const QString &name) {
        return a.has(option) ? std::optional(RequiredDocumentPath(a, option, name)) : std::nullopt;
    };
    const std::optional<QString> csvPath = optionalPath(u"csv"_qs, u"CSV"_qs);
    const std::optional<QString> xlsxPath = optionalPath(u"xlsx"_qs, u"Excel"_qs);
    const auto same = [](const QString &a, const std::optional<QString> &b) {
        return b && QFileInfo(a).absoluteFilePath() == QFileInfo(*b).absoluteFilePath();
    };
    if (same(pdf, csvPath) || same(pdf, xlsxPath) || (csvPath && same(*csvPath, xlsxPath)))
        throw BatchUsageError{u"--pdf, --csv and --xlsx must name different files"_qs};

    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        InstallReportFontSubstitutes();
        const QString title = QString::fromUtf16(kind->title);
        PdfTarget target(pdf, title);
        std::unique_ptr<CsvWriter> csv = csvPath ? std::make_unique<CsvWriter>(*csvPath) : nullptr;
        std::unique_ptr<XlsxWriter> xlsx = xlsxPath ? std::make_unique<XlsxWriter>(*xlsxPath, title) : nullptr;
        ListOutput output;
        output.target = &target;
        output.csv = csv.get();
        output.xlsx = xlsx.get();
        const ListResult result = runList(list, a, ctx, output);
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
        for (const auto &[file, path] : {std::pair<TableWriter *, std::optional<QString>>{csv.get(), csvPath},
                                         {xlsx.get(), xlsxPath}}) {
            if (!file)
                continue;
            if (!file->commit()) {
                takeBack();
                err << "rondo-batch: " << file->errorString() << '\n';
                return ExitStoreFailed;
            }
            written << *path;
        }
        if (!target.endDocument()) {
            takeBack();
            err << "rondo-batch: " << target.errorString() << '\n';
            return ExitStoreFailed;
        }
        out << list << ": " << target.pageCount() << " pages to " << QFileInfo(pdf).absoluteFilePath();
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
    u"LIST --pdf FILE [--csv FILE] [--xlsx FILE] [options]\n"
    "      ledger-list [--order delivery|code]\n"
    "      sales-by-customer --month M [--closing-day D]   (D 0: calendar month; default: the company's)\n"
    "      sales-by-district --month M | sales-by-staff --month M\n"
    "      product-sales --month M [--period calendar|company]\n"
    "      product-grid --month M [--closing-day D] [--period calendar|billing]\n"
    "                 (calendar: the calendar month, D labels it; billing: billing month M of the\n"
    "                  customers closing on D)"_qs,
    u"print a list into a PDF file, and its rows into a CSV file (UTF-8 with BOM) with --csv and an Excel "
    "file with --xlsx"_qs,
    runPrint});

} // namespace
