/*
 * Carries --printer through a batch run: the constructor looks up the queue while the arguments
 * are read, pdfPath chooses where the pages are written, and send hands that finished file to the
 * queue. pdfPath must come before send, and the PrinterOption must outlive the printing, because
 * it owns the work folder.
 */
#include "cli/PrinterOption.h"

#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "print/PrintQueue.h"

#include <QTextStream>

PrinterOption::PrinterOption(const BatchArgs &args)
{
    // Without --printer nothing is looked up and wanted() stays false.
    const std::optional<QString> name = args.text(QString::fromUtf16(Name));
    if (!name)
        return;
    const PrintQueueChoice choice = FindPrintQueue(name->trimmed());
    // A refusal becomes a usage error, so main exits with ExitUsage before any page is made.
    if (!choice.refusal.isEmpty())
        throw BatchUsageError{u"--printer: "_qs + choice.refusal};
    m_wanted = true;
    m_queue = choice.name;
}

QString PrinterOption::pdfPath(const QString &pdfOption)
{
    if (!pdfOption.isEmpty())
        return pdfOption;
    // The folder is held in m_work, so it lasts as long as this option, and QTemporaryDir removes
    // it when destroyed. A second call replaces the folder and removes the first one.
    m_work = std::make_unique<QTemporaryDir>();
    if (!m_work->isValid())
        throw std::runtime_error("no work folder for the pages to print: " + m_work->errorString().toStdString());
    return m_work->filePath(u"pages.pdf"_qs);
}

bool PrinterOption::send(const QString &pdf, const QString &title, QTextStream &out, QTextStream &err) const
{
    const PrintJob job = SendPdfToQueue(m_queue, pdf, title);
    // Job number 0 is how SendPdfToQueue reports failure; the reason is in job.error.
    if (job.id == 0) {
        err << "rondo-batch: " << job.error << '\n';
        return false;
    }
    out << "sent to print queue " << m_queue << " as job " << job.id << '\n';
    return true;
}
