/*
 * Runs poppler's command-line tools as child processes and reads their standard output; the
 * pdfinfo helpers pick one "Name:" line out of its answer.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <gtest/gtest.h>

QString RunPdfTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that runs longer than a minute, crashes or exits non-zero records a non-fatal failure
    // with its error output and gives an empty string.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfInfoField(const QString &info, const QString &name)
{
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(name + u':'))
            return line.mid(name.size() + 1).trimmed();
    return QString();
}

QString PdfText(const QString &path)
{
    return RunPdfTool(u"pdftotext"_qs, {u"-layout"_qs, path, u"-"_qs});
}

int PdfPages(const QString &path)
{
    bool ok = false;
    const int pages = PdfInfoField(RunPdfTool(u"pdfinfo"_qs, {path}), u"Pages"_qs).toInt(&ok);
    // Gives -1 when pdfinfo failed or gave no number.
    return ok ? pages : -1;
}

QString PdfPageSize(const QString &path)
{
    return PdfInfoField(RunPdfTool(u"pdfinfo"_qs, {path}), u"Page size"_qs);
}
