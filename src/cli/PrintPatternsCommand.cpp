/*
 * Implements the print-patterns command, which prints the year store's delivery pattern list into
 * one PDF file. After printing, the patterns stored in Pat are counted and compared with those
 * printed, so that patterns that did not fit on the page can be reported.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "masters/PatternList.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

int runPrintPatterns(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"pdf"_qs});
    const QString pdf = RequiredPdfPath(a);

    Context ctx;
    OpenStoreForBatch(ctx, dataDir);

    InstallReportFontSubstitutes();
    PdfTarget target(pdf, u"配達パターン"_qs);
    const int printed = PrintPatternList(ctx.YearDatabase, ctx.settings, target);
    // Ending the document finishes the file; on failure no count is reported and the exit is
    // ExitStoreFailed.
    if (!target.endDocument()) {
        err << "rondo-batch: " << target.errorString() << '\n';
        return ExitStoreFailed;
    }
    const int stored = ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Pat"_qs).toInt();
    out << printed << " patterns printed";
    // The overflow is the difference between stored and printed; for example, 105 stored and 99
    // printed reports "6 more".
    if (stored > printed)
        out << " (" << stored - printed << " more do not fit on the page)";
    out << " to " << QFileInfo(pdf).absoluteFilePath() << '\n';
    return 0;
}

const BatchCommandRegistration registration(BatchCommand{
    u"print-patterns"_qs, u"--pdf FILE"_qs,
    u"print the list of delivery patterns (at most 99, in code order) into a PDF file"_qs, runPrintPatterns});

} // namespace
