#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <optional>

// Where a report run draws: the printer, the preview window, a PDF file or a recording.
// Every coordinate and size is in twips (1440 to the inch) from the top-left corner of the
// page. The target keeps the current font (name and size in points) and measures text in
// it; measurements are rounded to whole twips, as the engine works in whole twips.
//
// The engine calls endPage() after each page. endDocument() is the owner's: a report whose
// owner runs the engine once per page (the invoices, the ledger list) ends its document once,
// after its last run.
class ReportTarget
{
public:
    // Lines are drawn this many twips wide: about one dot of an office printer.
    static constexpr int LineWidth = 3;

    ReportTarget();
    virtual ~ReportTarget();
    ReportTarget(const ReportTarget &) = delete;
    ReportTarget &operator=(const ReportTarget &) = delete;

    // The page size set by the script's AREA line. Sizes that are not positive are ignored.
    virtual void setPageSize(int widthTwips, int heightTwips);
    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }

    virtual void setFontName(const QString &name);
    virtual void setFontSize(int points);
    const QString &fontName() const { return m_fontName; }
    int fontSize() const { return m_fontSize; }

    // Width and height of the text in the current font, in whole twips. The height is the
    // font's em (20 twips to the point), the same for every text, also for an empty one.
    virtual int textWidth(const QString &text) const;
    virtual int textHeight(const QString &text) const;
    // From the top of a line of text to its baseline, in the current font.
    int textAscent() const;

    // Draws the text with its top-left corner at (x, y) in the current font.
    virtual void drawText(int x, int y, const QString &text) = 0;
    // Draws a thin black line.
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // The current page is complete.
    virtual void endPage() = 0;
    // The whole output is complete. Returns false when it could not be finished (a file that
    // could not be written); the reason is in errorString().
    virtual bool endDocument() { return true; }
    virtual QString errorString() const { return QString(); }

    // The current font, sized in twips (see ReportFont).
    const QFont &currentFont() const;

protected:
    int m_pageWidth;
    int m_pageHeight;

private:
    const QFontMetricsF &metrics() const;

    QString m_fontName;
    int m_fontSize = 10;
    mutable std::optional<QFont> m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
};
