/*
 * Implements the invoices command, which prints the invoices of one billing month and closing day
 * into a single PDF, into one PDF per customer in a folder, or both. All options and the selection
 * are checked before the store is opened. Inside RunBillingCommand, the split pass (when --split
 * is given) routes each customer's invoice into its own file through SplitFiles. The single-file
 * pass then prints the selection again into one PdfTarget. A pass that prints no invoice ends with
 * ExitRefused and writes nothing.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "print/PdfTarget.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "reports/InvoicePrinting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// "A-B" with two whole numbers; 0 as A means every one (CheckInvoiceSelection checks the order).
std::pair<int, int> rangeOption(const BatchArgs &a, const QString &name)
{
    // Each side allows one to nine digits, so toInt cannot overflow; for example "0-40" gives {0,
    // 40}, with 0 meaning every one.
    const QString text = a.requiredText(name).trimmed();
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        throw BatchUsageError{u"--"_qs + name + u" needs a range FROM-TO of whole numbers, not: "_qs + text};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

InvoiceLayout layoutOption(const BatchArgs &a)
{
    const QString text = a.requiredText(u"layout"_qs).trimmed();
    if (text == u"form")
        return InvoiceLayout::Form;
    if (text == u"plain")
        return InvoiceLayout::Plain;
    throw BatchUsageError{u"--layout needs form (the pre-printed form) or plain (plain A4 paper), not: "_qs + text};
}

// The folder of --split: one that exists.
QString splitFolder(const BatchArgs &a)
{
    const QString path = a.requiredText(u"split"_qs);
    if (path.trimmed().isEmpty() || !QFileInfo(path).isDir())
        throw BatchUsageError{u"--split needs a folder that exists, not: "_qs + path};
    return path;
}

// One invoice a file, named by customer code and the month (000123_201006.pdf), for mail.
class SplitFiles
{
public:
    SplitFiles(const QString &folder, const QDate &monthEnd)
        : m_folder(folder)
        , m_month(monthEnd.toString(u"yyyyMM"_qs))
    {
    }

    ReportTarget &open(int customer)
    {
        // The customer code is zero-padded to six digits and the month is yyyyMM of the period
        // end, so customer 123 with June 2010 gives 000123_201006.pdf.
        const QString name = QStringLiteral("%1_%2.pdf").arg(customer, 6, 10, QChar(u'0')).arg(m_month);
        // Each open replaces m_current, so close must follow one customer's open before the next
        // customer's open.
        m_current = std::make_unique<PdfTarget>(m_folder.filePath(name), u"請求書"_qs);
        return *m_current;
    }

    // Ends the customer's file; a file that could not be written stops the run.
    void close()
    {
        // Only a file whose document ended successfully is counted in written; a failure throws
        // and leaves RunBillingCommand to handle it.
        if (!m_current->endDocument())
            throw std::runtime_error(m_current->errorString().toStdString());
        ++m_written;
        m_current.reset();
    }

    int written() const { return m_written; }

private:
    QDir m_folder;
    QString m_month;
    std::unique_ptr<PdfTarget> m_current;
    int m_written = 0;
};

int runInvoices(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"month"_qs, u"closing-day"_qs, u"districts"_qs, u"customers"_qs, u"pdf"_qs,
                             u"split"_qs, u"layout"_qs});
    InvoiceSelection selection;
    selection.month = a.requiredNumber(u"month"_qs, 1, 12);
    selection.closingDay = a.requiredNumber(u"closing-day"_qs, 1, 31);
    if (a.has(u"districts"_qs))
        std::tie(selection.districtFrom, selection.districtTo) = rangeOption(a, u"districts"_qs);
    if (a.has(u"customers"_qs))
        std::tie(selection.customerFrom, selection.customerTo) = rangeOption(a, u"customers"_qs);
    std::optional<InvoiceLayout> layout;
    if (a.has(u"layout"_qs))
        layout = layoutOption(a);
    // The month, closing day and both ranges are checked together after parsing, so a bad
    // selection is a usage error before the store is opened.
    if (const std::optional<RequestProblem> problem = CheckInvoiceSelection(selection))
        throw BatchUsageError{problem->message};
    // At least one destination is needed; both may be given, in which case both passes run.
    if (!a.has(u"pdf"_qs) && !a.has(u"split"_qs))
        throw BatchUsageError{u"option --pdf FILE or --split DIR is required"_qs};
    const QString pdf = a.has(u"pdf"_qs) ? RequiredPdfPath(a) : QString();
    const QString split = a.has(u"split"_qs) ? splitFolder(a) : QString();
    // Kept outside the lambda so nothingWritten and the final message can name the absolute PDF
    // path.
    const QFileInfo file(pdf);

    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);

        QElapsedTimer timer;
        timer.start();
        InstallReportFontSubstitutes();
        // No empty file for a month without invoices, and a failing exit like the lists': an
        // earlier file of that name stays as it was and is never taken for this run's.
        const auto nothingWritten = [&](const InvoicePrintResult &r) {
            err << "rondo-batch: no invoices for month " << selection.month << ", closing day " << selection.closingDay
                << " (" << r.passedOver << " customers passed over); nothing written";
            if (!pdf.isEmpty() && file.exists())
                err << ", " << file.absoluteFilePath() << " is an earlier file, left as it was";
            err << '\n';
            return ExitRefused;
        };
        InvoicePrintResult r;
        std::optional<SplitFiles> files;
        if (!split.isEmpty()) {
            // Split files are named after the end of the billing period that this month and
            // closing day give.
            files.emplace(split, BillingPeriod(ctx.settings, selection.month, selection.closingDay).PeriodTo);
            RecordingTarget unused; // every invoice goes to its own file
            ProgressLines customers(out, u"customers"_qs);
            InvoicePrintProgress progress;
            progress.progress = customers.callback();
            // targetFor and printed pair open and close on the same SplitFiles, one customer at a
            // time.
            progress.targetFor = [&files](int customer) -> ReportTarget & { return files->open(customer); };
            progress.printed = [&files](const InvoiceData &) { files->close(); };
            r = PrintInvoices(ctx, selection, unused, progress, layout);
        }
        // With only --split, the split pass's result alone decides the outcome and the message.
        if (pdf.isEmpty()) {
            if (r.printed == 0)
                return nothingWritten(r);
            out << r.printed << " invoices written, " << r.passedOver << " customers passed over, one file each into "
                << QDir(split).absolutePath() << " (" << timer.elapsed() << " ms)\n";
            return ExitDone;
        }

        // When both destinations are given, this second pass overwrites r, so the counts reported
        // are those of the single-file pass.
        PdfTarget target(pdf, u"請求書"_qs);
        ProgressLines customers(out, u"customers"_qs);
        InvoicePrintProgress progress;
        progress.progress = customers.callback();
        r = PrintInvoices(ctx, selection, target, progress, layout);
        if (r.printed == 0)
            return nothingWritten(r);
        // Ending the document is what finishes the single file; a failure is reported as
        // ExitStoreFailed.
        if (!target.endDocument()) {
            err << "rondo-batch: " << target.errorString() << '\n';
            return ExitStoreFailed;
        }
        out << r.printed << " invoices written";
        // Pages are mentioned only when they differ from the invoice count; for example, 40
        // invoices on 42 pages prints "(42 pages)".
        if (r.pages != r.printed)
            out << " (" << r.pages << " pages)";
        out << ", " << r.passedOver << " customers passed over, to " << file.absoluteFilePath();
        // files is set only when the split pass ran, so its folder is named alongside the single
        // PDF.
        if (files)
            out << " and one file each into " << QDir(split).absolutePath();
        out << " (" << timer.elapsed() << " ms)\n";
        return ExitDone;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"invoices"_qs,
    u"--month M --closing-day D [--districts A-B] [--customers A-B] [--layout form|plain] --pdf FILE | --split DIR"_qs,
    u"print the invoices of billing month M for closing day D (0 as A: every district / customer) into one PDF file, "
    "or one file per customer named by customer code and month (000123_201006.pdf) into a folder, or both; on the "
    "pre-printed form or plain A4 paper (default: the system setting 22, 請求書の用紙)"_qs,
    runInvoices});

} // namespace
