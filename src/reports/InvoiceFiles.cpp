/*
 * Routes each invoice of a print run onto its own PDF in the folder: attach sets the progress
 * callbacks so that PrintInvoices calls open for a new PdfTarget per customer and close once that
 * invoice is printed.
 */
#include "reports/InvoiceFiles.h"

#include "reports/InvoicePrinting.h"

#include <stdexcept>

InvoiceFiles::InvoiceFiles(const QString &folder, const QDate &monthEnd)
    : m_folder(folder)
    , m_month(monthEnd.toString(u"yyyyMM"_qs))
{
}

void InvoiceFiles::attach(InvoicePrintProgress &progress)
{
    progress.targetFor = [this](int customer) -> ReportTarget & { return open(customer); };
    progress.printed = [this](const InvoiceData &) { close(); };
}

QString InvoiceFiles::fileName(int customer) const
{
    return QStringLiteral("%1_%2.pdf").arg(customer, 6, 10, QChar(u'0')).arg(m_month);
}

ReportTarget &InvoiceFiles::open(int customer)
{
    m_current = std::make_unique<PdfTarget>(m_folder.filePath(fileName(customer)), u"請求書"_qs);
    return *m_current;
}

void InvoiceFiles::close()
{
    // close needs an open before it; a failed end throws before the count, so written() counts
    // only finished files.
    if (!m_current->endDocument())
        throw std::runtime_error(m_current->errorString().toStdString());
    ++m_written;
    m_current.reset();
}
