#include "print/ReportTarget.h"

#include "print/ReportFonts.h"

#include <cmath>

namespace {
// Twips to a whole number the way the engine's 16-bit values take them: to the nearest
// integer, a half to the even one.
int wholeTwips(double twips)
{
    return static_cast<int>(std::nearbyint(twips));
}
}

// A fresh drawing surface has the preview window's first size until a script sets its AREA.
ReportTarget::ReportTarget() : m_pageWidth(3735), m_pageHeight(1440), m_fontName(u"ＭＳ ゴシック"_qs) {}

ReportTarget::~ReportTarget() = default;

void ReportTarget::setPageSize(int widthTwips, int heightTwips)
{
    if (widthTwips <= 0 || heightTwips <= 0)
        return;
    m_pageWidth = widthTwips;
    m_pageHeight = heightTwips;
}

void ReportTarget::setFontName(const QString &name)
{
    if (name != m_fontName) {
        m_font.reset();
        m_metrics.reset();
    }
    m_fontName = name;
}

void ReportTarget::setFontSize(int points)
{
    if (points != m_fontSize) {
        m_font.reset();
        m_metrics.reset();
    }
    m_fontSize = points;
}

const QFontMetricsF &ReportTarget::metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(currentFont());
    return *m_metrics;
}

const QFont &ReportTarget::currentFont() const
{
    if (!m_font)
        m_font.emplace(ReportFont(m_fontName, m_fontSize));
    return *m_font;
}

int ReportTarget::textWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    return wholeTwips(metrics().horizontalAdvance(text));
}

// The height of a line of text is one em. The layouts set their line pitches for fonts whose
// line is one em high (ZOUBUN 240 under 11-point text); the IPA fonts that stand in for them
// declare a tenth more, which would stretch every table by a tenth.
int ReportTarget::textHeight(const QString &) const
{
    return currentFont().pixelSize();
}

int ReportTarget::textAscent() const
{
    return wholeTwips(metrics().ascent());
}
