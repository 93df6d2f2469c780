#pragma once

#include "print/ReportTarget.h"

#include <QList>
#include <QString>

class QPainter;

// One thing placed on a page: a text in a font, or a line.
struct RecordedItem
{
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    int x = 0;           // text: top-left corner; line: first end
    int y = 0;
    int x2 = 0;          // line: second end
    int y2 = 0;
    QString fontName;    // text only: the font as the report names it
    int fontSize = 0;    // text only: points
    QString text;

    bool operator==(const RecordedItem &) const = default;
};

// One finished page: its size and everything placed on it, in drawing order.
struct RecordedPage
{
    int width = 0;
    int height = 0;
    QList<RecordedItem> items;

    // The texts of the page in drawing order (for quick checks).
    QStringList texts() const;
    // The first text item that equals `text`, or nullptr.
    const RecordedItem *findText(const QString &text) const;
    // Draws the page on a painter whose coordinates are twips.
    void paint(QPainter &painter) const;
};

// A target that draws nothing and remembers every placement: the tests compare it with the
// expected pages, and the preview window draws from it.
class RecordingTarget : public ReportTarget
{
public:
    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void endPage() override;

    // Finished pages, first page first.
    const QList<RecordedPage> &pages() const { return m_pages; }
    // The page being drawn (not yet ended).
    const RecordedPage &currentPage() const { return m_current; }
    void clear();

    // A plain text form of the finished pages, one placement a line:
    //   page 1 20640x16080
    //   text 8920,0 ＭＳ 明朝 20 |商品別売上集計|
    //   line 240,936 20640,936
    // Texts stand between bars so leading and trailing blanks stay visible.
    QString dump() const;
    static QString dump(const QList<RecordedPage> &pages);

protected:
    RecordedPage m_current;
    QList<RecordedPage> m_pages;
};
