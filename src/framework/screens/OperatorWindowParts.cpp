/*
 * Supplies the icon, label and text-fitting helpers that the operator windows share. setTextAndFit
 * drives the rest. It measures the longest line, caps that width with widestText and widens
 * through widen. It then breaks the text with wrapAtWords, which packs the unbreakable pieces from
 * words, and grows the height by what heightForWidth asks beyond the label. setWidth and setHeight
 * keep a fixed-size window fixed by setting its fixed size anew.
 */
#include "framework/screens/OperatorWindowParts.h"

#include "framework/screens/FormScaling.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <algorithm>

namespace OperatorWindowParts {

namespace {

bool breaksAfter(QChar c)
{
    // A break may follow these marks: Japanese and ASCII punctuation, closing brackets, and both
    // the wide and the narrow blank.
    static const QString marks = QStringLiteral("、。，．？！」』）】〕・　 ,.!?:;");
    return marks.contains(c);
}

bool breaksBefore(QChar c)
{
    static const QString marks = QStringLiteral("「『（【〔");
    return marks.contains(c);
}

// The pieces of one line that are never broken inside.
QStringList words(const QString &line)
{
    QStringList pieces;
    QString current;
    for (QChar c : line) {
        // An opening bracket ends the current piece first, so the bracket starts the next piece; a
        // bracket at the start of a line makes no empty piece.
        if (breaksBefore(c) && !current.isEmpty()) {
            pieces << current;
            current.clear();
        }
        current += c;
        if (breaksAfter(c)) {
            pieces << current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        pieces << current;
    return pieces;
}

void setWidth(QWidget *w, int width)
{
    // A window whose minimum equals its maximum would clamp a plain resize, so its fixed size is
    // set again instead.
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
        w->setFixedSize(width, w->height());
    else
        w->resize(width, w->height());
}

void setHeight(QWidget *w, int height)
{
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
        w->setFixedSize(w->width(), height);
    else
        w->resize(w->width(), height);
}

} // namespace

QLabel *makeIcon(QWidget *window, QStyle::StandardPixmap kind)
{
    auto *icon = new QLabel(window);
    icon->setObjectName(QStringLiteral("Icon"));
    placeTwips(icon, 240, 240, 480, 480);
    icon->setPixmap(QApplication::style()->standardIcon(kind).pixmap(32, 32));
    return icon;
}

QLabel *makeLabel(QWidget *parent, const QString &name, double pointSize, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(pointSize);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}

QString wrapAtWords(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList out;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : words(paragraph)) {
            // The first piece of a line is always taken, so a piece wider than width still lands
            // on a line of its own.
            if (line.isEmpty() || metrics.horizontalAdvance(line + word) <= width) {
                line += word;
                continue;
            }
            // Trimming drops the blank at which the line broke, from the end of the finished line
            // and from the start of the next.
            out << line.trimmed();
            line = word.trimmed();
        }
        out << line;
    }
    return out.join(u'\n');
}

int widestText(const QWidget *window, const QLabel *label)
{
    // Example: with a 16 px character the cap is 640 px. On a 1920 px screen, a window 300 px
    // wider than its label leaves 1728 - 300 = 1428 px, so 640 wins, unless the label is already
    // wider.
    const int forty = 40 * QFontMetrics(label->font()).horizontalAdvance(QChar(0x3042));
    int screenRoom = forty;
    if (const QScreen *screen = window->screen())
        screenRoom = screen->availableGeometry().width() * 9 / 10 - (window->width() - label->width());
    return std::max(label->width(), std::min(forty, screenRoom));
}

void widen(QWidget *window, QWidget *grown, int extra, std::initializer_list<QWidget *> others)
{
    if (extra <= 0)
        return;
    for (QWidget *w : others) {
        // A widget with the same left edge and width is taken to span the label's columns.
        if (w->x() == grown->x() && w->width() == grown->width())
            setWidth(w, w->width() + extra);
        else
            w->move(w->x() + extra / 2, w->y());
    }
    setWidth(grown, grown->width() + extra);
    setWidth(window, window->width() + extra);
}

void setTextAndFit(QWidget *window, QLabel *label, const QString &text, std::initializer_list<QWidget *> below)
{
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString &line : text.split(u'\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // A pixel to spare: the label lays out in fractional widths.
    const int wanted = std::min(longest + 2, widestText(window, label));
    widen(window, label, wanted - label->width(), below);

    label->setText(wrapAtWords(text, metrics, label->contentsRect().width() - 2));
    const int extra = label->heightForWidth(label->width()) - label->height();
    if (extra <= 0)
        return;
    label->resize(label->width(), label->height() + extra);
    for (QWidget *w : below)
        w->move(w->x(), w->y() + extra);
    setHeight(window, window->height() + extra);
}

} // namespace OperatorWindowParts
