#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"
#include "reports/InvoicePrinting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <utility>

namespace {

// "A-B" with two whole numbers; 0 as A means every one (CheckInvoiceSelection checks the order).
std::pair<int, int> rangeOption(const BatchArgs &a, const QString &name)
{
    const QString text = a.requiredText(name).trimmed();
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        throw BatchUsageError{u"--"_qs + name + u" needs a range FROM-TO of whole numbers, not: "_qs + text};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

int runInvoices(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"month"_qs, u"closing-day"_qs, u"districts"_qs, u"customers"_qs, u"pdf"_qs});
    InvoiceSelection selection;
    selection.month = a.requiredNumber(u"month"_qs, 1, 12);
    selection.closingDay = a.requiredNumber(u"closing-day"_qs, 1, 31);
    if (a.has(u"districts"_qs))
        std::tie(selection.districtFrom, selection.districtTo) = rangeOption(a, u"districts"_qs);
    if (a.has(u"customers"_qs))
        std::tie(selection.customerFrom, selection.customerTo) = rangeOption(a, u"customers"_qs);
    if (const std::optional<RequestProblem> problem = CheckInvoiceSelection(selection))
        throw BatchUsageError{problem->message};
    const QString pdf = RequiredPdfPath(a);
    const QFileInfo file(pdf);

    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);

        QElapsedTimer timer;
        timer.start();
        InstallReportFontSubstitutes();
        PdfTarget target(pdf, u"請求書"_qs);
        ProgressLines customers(out, u"customers"_qs);
        InvoicePrintProgress progress;
        progress.progress = customers.callback();
        const InvoicePrintResult r = PrintInvoices(ctx, selection, target, progress);
        if (r.printed == 0) {
            // No empty file for a month without invoices, and a failing exit like the lists': an
            // earlier file of that name stays as it was and is never taken for this run's.
            err << "rondo-batch: no invoices for month " << selection.month << ", closing day " << selection.closingDay
                << " (" << r.passedOver << " customers passed over); nothing written";
            if (file.exists())
                err << ", " << file.absoluteFilePath() << " is an earlier file, left as it was";
            err << '\n';
            return ExitRefused;
        }
        if (!target.endDocument()) {
            err << "rondo-batch: " << target.errorString() << '\n';
            return ExitStoreFailed;
        }
        out << r.printed << " invoices written";
        if (r.pages != r.printed)
            out << " (" << r.pages << " pages)";
        out << ", " << r.passedOver << " customers passed over, to " << file.absoluteFilePath() << " ("
            << timer.elapsed() << " ms)\n";
        return ExitDone;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"invoices"_qs, u"--month M --closing-day D [--districts A-B] [--customers A-B] --pdf FILE"_qs,
    u"print the invoices of billing month M for closing day D (0 as A: every district / customer) into one PDF file"_qs,
    runInvoices});

} // namespace
