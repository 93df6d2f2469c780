/*
 * Finds CUPS print queues and sends PDF files to them. FindPrintQueue turns an empty name into the
 * default destination and returns the queue's own name, or an empty name with a reason.
 * SendPdfToQueue submits the file with its format set to PDF and returns the job id, or 0 with the
 * CUPS error text.
 */
#include "print/PrintQueue.h"

#include <cups/cups.h>

PrintQueueChoice FindPrintQueue(const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) {
        if (name.isEmpty())
            return {QString(), u"no default print queue is set up on this computer"_qs};
        return {QString(), u"no print queue named '%1' on this computer"_qs.arg(name)};
    }
    PrintQueueChoice found{QString::fromUtf8(dest->name), QString()};
    // The name was copied before the destination is freed.
    cupsFreeDests(1, dest);
    return found;
}

PrintJob SendPdfToQueue(const QString &queue, const QString &pdfPath, const QString &title)
{
    const QByteArray q = queue.toUtf8();
    // The file path uses the local 8-bit encoding for the file system; the queue name and title go
    // as UTF-8.
    const QByteArray file = pdfPath.toLocal8Bit();
    const QByteArray t = title.toUtf8();
    cups_option_t *options = nullptr;
    int count = cupsAddOption("document-format", "application/pdf", 0, &options);
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, q.constData(), file.constData(), t.constData(), count, options);
    cupsFreeOptions(count, options);
    if (id == 0)
        return {0, u"print queue '%1' refused the job: %2"_qs.arg(queue, QString::fromUtf8(cupsLastErrorString()))};
    return {id, QString()};
}
