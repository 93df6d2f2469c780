#pragma once

#include "print/ReportTarget.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// Report pages to a printer. Each page is a print job of its own, on paper of the size the
// script's AREA set; a printer that refuses that size prints on its own paper from the top
// left corner.
class PrinterTarget : public ReportTarget
{
public:
    PrinterTarget(const QPrinterInfo &printer, const QString &documentName);
    ~PrinterTarget() override;

    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void endPage() override;
    // False when a page could not be printed; the reason is in errorString().
    bool endDocument() override { return !m_failed; }
    QString errorString() const override { return m_error; }

    int pagesPrinted() const { return m_pages; }
    // The printer the pages go to (copies, an output file, ...), set before the first page.
    QPrinter &printer() { return m_printer; }

private:
    bool ensurePage();

    QPrinter m_printer;
    QPainter m_painter;
    QString m_documentName;
    int m_pages = 0;
    bool m_failed = false;
    QString m_error;
};
