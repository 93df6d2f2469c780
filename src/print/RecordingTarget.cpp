/*
 * Records a report run instead of drawing it. Each drawText and drawLine appends an item to the
 * page in progress, and a text item takes the target's font name and size at that moment. endPage
 * stamps that page with the target's page size and moves it to the finished list. The finished
 * pages can then be searched by text, replayed onto a QPainter, or written out as plain text
 * lines.
 */
#include "print/RecordingTarget.h"

#include "print/ReportFonts.h"

#include <QFontMetricsF>
#include <QPainter>

QStringList RecordedPage::texts() const
{
    QStringList list;
    for (const RecordedItem &item : items)
        if (item.kind == RecordedItem::Kind::Text)
            list << item.text;
    return list;
}

const RecordedItem *RecordedPage::findText(const QString &text) const
{
    for (const RecordedItem &item : items)
        if (item.kind == RecordedItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// Each text item builds its own font through ReportFont, so the replay uses the same twip-sized
// faces the target measured with. save and restore give the caller back its pen and font.
void RecordedPage::paint(QPainter &painter) const
{
    painter.save();
    painter.setPen(QPen(Qt::black, ReportTarget::LineWidth));
    for (const RecordedItem &item : items) {
        if (item.kind == RecordedItem::Kind::Line) {
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x2, item.y2));
            continue;
        }
        const QFont font = ReportFont(item.fontName, item.fontSize);
        painter.setFont(font);
        // Placements name the top-left corner; QPainter draws on the baseline.
        painter.drawText(QPointF(item.x, item.y + QFontMetricsF(font).ascent()), item.text);
    }
    painter.restore();
}

void RecordingTarget::drawText(int x, int y, const QString &text)
{
    RecordedItem item;
    item.kind = RecordedItem::Kind::Text;
    item.x = x;
    item.y = y;
    item.fontName = fontName();
    item.fontSize = fontSize();
    item.text = text;
    m_current.items << item;
}

void RecordingTarget::drawLine(int x1, int y1, int x2, int y2)
{
    RecordedItem item;
    item.kind = RecordedItem::Kind::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    m_current.items << item;
}

void RecordingTarget::endPage()
{
    // The size is read when the page ends, so an AREA set while the page was being drawn still
    // applies to it.
    m_current.width = pageWidth();
    m_current.height = pageHeight();
    m_pages << m_current;
    m_current = RecordedPage();
}

void RecordingTarget::clear()
{
    m_pages.clear();
    // The unfinished page is dropped as well as the finished ones.
    m_current = RecordedPage();
}

QString RecordingTarget::dump() const
{
    return dump(m_pages);
}

QString RecordingTarget::dump(const QList<RecordedPage> &pages)
{
    QString out;
    int number = 0;
    for (const RecordedPage &page : pages) {
        out += u"page %1 %2x%3\n"_qs.arg(QString::number(++number), QString::number(page.width),
                                          QString::number(page.height));
        for (const RecordedItem &item : page.items) {
            if (item.kind == RecordedItem::Kind::Line)
                out += u"line %1,%2 %3,%4\n"_qs.arg(QString::number(item.x), QString::number(item.y),
                                                    QString::number(item.x2), QString::number(item.y2));
            else
                out += u"text %1,%2 %3 %4 |%5|\n"_qs.arg(QString::number(item.x), QString::number(item.y),
                                                         item.fontName, QString::number(item.fontSize), item.text);
        }
    }
    return out;
}
