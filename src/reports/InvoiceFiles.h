#pragma once

#include "print/PdfTarget.h"

#include <QDate>
#include <QDir>
#include <memory>

struct InvoicePrintProgress;

// One invoice a PDF file, for sending by mail: each customer's invoice in a file of the
// folder named by customer code and billing month (000123_201006.pdf). A file that cannot
// be written stops the run (std::runtime_error with the writer's reason); the files
// written before it stay.
class InvoiceFiles
{
public:
    // monthEnd: the last day of the billing period (its month names the files).
    InvoiceFiles(const QString &folder, const QDate &monthEnd);

    // Sends each invoice of a print run onto its own file, ended once it is printed.
    void attach(InvoicePrintProgress &progress);

    int written() const { return m_written; }
    QString fileName(int customer) const;

private:
    ReportTarget &open(int customer);
    void close();

    QDir m_folder;
    QString m_month;
    std::unique_ptr<PdfTarget> m_current;
    int m_written = 0;
};
