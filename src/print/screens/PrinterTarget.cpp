/*
 * Prints each page as its own print job, with a painter that opens lazily on the first drawing
 * call. A failed open sets m_failed, which stays set, so later calls draw nothing and endDocument
 * returns false.
 */
#include "print/screens/PrinterTarget.h"

#include "print/PageLayout.h"

PrinterTarget::PrinterTarget(const QPrinterInfo &printer, const QString &documentName)
    : m_printer(printer, QPrinter::HighResolution), m_documentName(documentName)
{
    m_printer.setFullPage(true);
}

PrinterTarget::~PrinterTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PrinterTarget::ensurePage()
{
    if (m_failed)
        return false;
    if (m_painter.isActive())
        return true;
    m_printer.setPageLayout(ReportPageLayout(pageWidth(), pageHeight()));
    m_printer.setDocName(m_documentName + u' ' + QString::number(m_pages + 1));
    // The document name carries the page number, starting at 1.
    if (!m_painter.begin(&m_printer)) {
        m_failed = true;
        m_error = u"プリンタ「%1」に印刷できません。"_qs.arg(m_printer.printerName());
        return false;
    }
    // Coordinates in twips from the paper's corner.
    const double scale = m_printer.resolution() / double(TwipsPerInch);
    m_painter.scale(scale, scale);
    return true;
}

void PrinterTarget::drawText(int x, int y, const QString &text)
{
    if (!ensurePage())
        return;
    m_painter.setFont(currentFont());
    m_painter.setPen(Qt::black);
    // Qt draws text from its baseline, so the ascent is added to turn the top-based y into a
    // baseline.
    m_painter.drawText(QPointF(x, y + textAscent()), text);
}

void PrinterTarget::drawLine(int x1, int y1, int x2, int y2)
{
    if (!ensurePage())
        return;
    m_painter.setPen(QPen(Qt::black, LineWidth));
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PrinterTarget::endPage()
{
    // A page with nothing drawn still opens and ends a job here, so it prints blank.
    if (!ensurePage())
        return;
    m_painter.end();   // ends the print job of this page
    ++m_pages;
}
