/*
 * Registers the debit command, whose subcommand is chosen by the first argument. export checks a
 * request, builds the bank request file with MakeDebitRequest and writes it with WritePrivateFile.
 * import reads a bank result file, books it with BookDebitResults and can print the failed debits
 * to a PDF. Options are checked before the store opens, and both bodies run inside
 * RunBillingCommand.
 */
#include "billing/DebitRequest.h"
#include "billing/DebitResult.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"
#include "reports/DebitFailureList.h"
#include "store/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <tuple>
#include <utility>

namespace {

// Turns a yen amount into text through the picture #,###,###,##0, for the summary lines.
QString yen(int64_t amount)
{
    return FormatPicture(Currency::fromYen(amount), u"#,###,###,##0"_qs);
}

// --date MMDD: four digits of a month and day (the day is checked with the request).
std::pair<int, int> debitDate(const BatchArgs &a)
{
    const QString text = a.requiredText(u"date"_qs);
    // This accepts exactly four ASCII digits; the 0x80 bound is there because isDigit also accepts
    // digits of other scripts. "0627" gives month 6 and day 27. Neither part is range-checked
    // here; both go to CheckDebitRequest.
    bool ok = text.size() == 4;
    for (QChar c : text)
        ok = ok && c.isDigit() && c.unicode() < 0x80;
    if (!ok)
        throw BatchUsageError{u"--date must be four digits MMDD (for example 0627)"_qs};
    return {text.left(2).toInt(), text.mid(2).toInt()};
}

int runExport(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"month"_qs, u"closing-day"_qs, u"date"_qs, u"out"_qs});
    DebitRequestInput input;
    input.month = a.requiredNumber(u"month"_qs, 1, 12);
    // Here 0 is accepted, unlike in generate; the summary says 0 means every closing day.
    input.closingDay = a.requiredNumber(u"closing-day"_qs, 0, 31);
    std::tie(input.debitMonth, input.debitDay) = debitDate(a);
    // The output name is checked as a document path before the store opens, so a bad name fails
    // without touching the store.
    const QString path = RequiredDocumentPath(a, u"out"_qs, u"request"_qs);

    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        if (const std::optional<RequestProblem> problem = CheckDebitRequest(ctx, input))
            throw BatchRefusal{problem->message};
        const DebitRequestFile file = MakeDebitRequest(ctx, input);
        // Left-out customers are printed before the count check, so they show even when nothing is
        // written.
        for (const DebitLeftOut &left : file.leftOut)
            out << "  not written: " << left.message() << '\n';
        // With no customer, no file is written and the command ends with ExitRefused.
        if (file.count == 0)
            throw BatchRefusal{u"no customer to debit: no written file"_qs};
        WritePrivateFile(path, file.bytes);
        out << "debit request for month " << input.month << ", closing day " << input.closingDay << ": "
            << file.count << " customers, total " << yen(file.total) << " yen, to "
            << QFileInfo(path).absoluteFilePath() << "; " << file.leftOut.size() << " left out, "
            << file.withoutAmount << " with nothing billed\n";
        return 0;
    });
}

int runImport(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"file"_qs, u"month"_qs, u"pdf"_qs});
    const QString path = a.requiredText(u"file"_qs);
    const int month = a.requiredNumber(u"month"_qs, 1, 12);
    const std::optional<QString> pdf = a.has(u"pdf"_qs) ? std::optional(RequiredPdfPath(a)) : std::nullopt;

    return RunBillingCommand(err, [&] {
        QFile in(path);
        // A result file that cannot be read ends with ExitStoreFailed before the store is opened.
        if (!in.open(QIODevice::ReadOnly)) {
            err << "rondo-batch: cannot read " << path << ": " << in.errorString() << '\n';
            return ExitStoreFailed;
        }
        const QByteArray bytes = in.readAll();
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        const DebitBooking b = BookDebitResults(ctx, bytes, month);
        // A refusal books nothing; its message is prefixed with the result file's name.
        if (b.refusal)
            throw BatchRefusal{QFileInfo(path).fileName() + u": "_qs + b.refusal->message() + u" nothing booked"_qs};
        out << "debit results for month " << month << ": " << b.booked << " payments booked";
        // The number range is printed only when something was booked; nextNumber is one past the
        // last, so first 101 and next 104 print "101 to 103".
        if (b.booked > 0)
            out << " (numbers " << b.firstNumber << " to " << b.nextNumber - 1 << ", total " << yen(b.bookedTotal)
                << " yen)";
        out << ", " << b.alreadyBooked << " booked before, " << b.failures.size() << " not debited\n";
        for (const DebitFailure &f : b.failures)
            out << "  line " << f.line << ": " << f.message() << '\n';
        // The PDF is made only when --pdf was given and there are failures; otherwise nothing is
        // written to that path.
        if (pdf && !b.failures.empty()) {
            InstallReportFontSubstitutes();
            PdfTarget target(*pdf, u"口座振替不能一覧"_qs);
            ListOutput output;
            output.target = &target;
            PrintDebitFailureList(ctx, month, b.failures, output);
            // If endDocument fails, the booking above has already run, and the command still ends
            // with ExitStoreFailed.
            if (!target.endDocument()) {
                err << "rondo-batch: " << target.errorString() << '\n';
                return ExitStoreFailed;
            }
            out << "list of failed debits: " << target.pageCount() << " pages to " << QFileInfo(*pdf).absoluteFilePath()
                << '\n';
        }
        return 0;
    });
}

int runDebit(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    // value(0) returns an empty string when there are no arguments, which falls through to the
    // usage error.
    const QString what = args.value(0);
    if (what == u"export")
        return runExport(dataDir, args.mid(1), out, err);
    if (what == u"import")
        return runImport(dataDir, args.mid(1), out, err);
    throw BatchUsageError{u"debit needs export or import"_qs};
}

const BatchCommandRegistration registration(BatchCommand{
    u"debit"_qs,
    u"export --month M --closing-day D --date MMDD --out FILE\n"
    "      import --file FILE --month M [--pdf FILE]"_qs,
    u"direct debit (口座振替): write the bank's request file of billing month M for closing day D (0: every\n"
    "      closing day), or book the bank's result file for month M (the failed debits also into a PDF)"_qs,
    runDebit});

} // namespace
