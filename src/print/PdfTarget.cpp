/*
 * Draws report pages into a PDF with a QPainter on a QPdfWriter that writes into a QSaveFile.
 * ensurePage opens a page lazily on the first draw or endPage: it sets the layout from the page
 * size, then either begins the painter or starts a new page. The first failure's reason is kept
 * and later drawing is skipped. endDocument commits the file only when nothing failed and
 * otherwise cancels it.
 */
#include "print/PdfTarget.h"

#include "print/PageLayout.h"
#include "store/OutputGuard.h"

#include <QPdfWriter>

PdfTarget::PdfTarget(const QString &path, const QString &title) : m_path(path), m_file(path)
{
    if (const QString refusal = OutputFileRefusal(path); !refusal.isEmpty()) {
        // m_writer stays null here; ensurePage returns on m_failed before it uses the writer.
        refuse(refusal);
        return;
    }
    if (!m_file.open(QIODevice::WriteOnly)) {
        fail(m_file.errorString());
        return;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    // At 1440 dots per inch one device unit is one twip, so the engine's positions are used as
    // they are.
    m_writer->setResolution(TwipsPerInch);
    m_writer->setCreator(u"ロンド"_qs);
    if (!title.isEmpty())
        m_writer->setTitle(title);
}

PdfTarget::~PdfTarget()
{
    if (m_painter.isActive())
        m_painter.end();
    // Without a commit the temporary file is removed and the target path is untouched.
    if (!m_finished)
        m_file.cancelWriting();
}

void PdfTarget::fail(const QString &reason)
{
    refuse(u"PDFファイルを書けません: %1 (%2)"_qs.arg(m_path, reason));
}

void PdfTarget::refuse(const QString &reason)
{
    if (m_failed)
        return;
    m_failed = true;
    m_error = reason;
}

bool PdfTarget::ensurePage()
{
    if (m_failed || m_finished)
        return false;
    if (m_pageOpen)
        return true;
    // The layout is set before each page begins, so each page takes the size its own AREA set.
    m_writer->setPageLayout(ReportPageLayout(pageWidth(), pageHeight()));
    if (!m_painter.isActive()) {
        if (!m_painter.begin(m_writer.get())) {
            fail(u"描画を開始できません"_qs);
            return false;
        }
    } else if (!m_writer->newPage()) {
        fail(u"改ページできません"_qs);
        return false;
    }
    m_pageOpen = true;
    return true;
}

void PdfTarget::drawText(int x, int y, const QString &text)
{
    if (!ensurePage())
        return;
    m_painter.setFont(currentFont());
    m_painter.setPen(Qt::black);
    // y is the top of the text while QPainter::drawText takes the baseline, so the ascent is
    // added.
    m_painter.drawText(QPointF(x, y + textAscent()), text);
}

void PdfTarget::drawLine(int x1, int y1, int x2, int y2)
{
    if (!ensurePage())
        return;
    m_painter.setPen(QPen(Qt::black, LineWidth));
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PdfTarget::endPage()
{
    // An endPage with nothing drawn still opens the page, so the page is left blank.
    if (!ensurePage())
        return;
    m_pageOpen = false;
    ++m_pageCount;
}

bool PdfTarget::endDocument()
{
    if (m_finished)
        return !m_failed;
    // Opens a page when nothing was drawn at all, so the file holds one blank page.
    if (!m_painter.isActive())
        ensurePage();
    if (m_painter.isActive())
        m_painter.end();
    // The target may have become a file the program keeps while the pages were drawn.
    if (const QString refusal = m_failed ? QString() : OutputFileRefusal(m_path); !refusal.isEmpty())
        refuse(refusal);
    if (!m_failed && !m_file.commit())
        fail(m_file.errorString());
    if (m_failed)
        m_file.cancelWriting();
    m_finished = true;
    return !m_failed;
}
