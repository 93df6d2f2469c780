#pragma once

#include <QStyle>
#include <initializer_list>

class QFontMetrics;
class QLabel;
class QString;
class QWidget;

// Pieces the four operator windows share.
namespace OperatorWindowParts {

// The window's icon (32 px) at twips (240, 240).
QLabel *makeIcon(QWidget *window, QStyle::StandardPixmap kind);

// A word-wrapped label in the windows' gothic face at the given point size.
QLabel *makeLabel(QWidget *parent, const QString &name, double pointSize, Qt::Alignment alignment);

// The text with line breaks put where Japanese prose may be broken, so that no line is wider
// than `width` pixels in the font: after "、", "。", "？", "！", a closing bracket or a blank,
// and before an opening bracket; never inside a word. The text's own line breaks stay. A piece
// without such a place that is wider than `width` keeps a line of its own.
QString wrapAtWords(const QString &text, const QFontMetrics &metrics, int width);

// The widest a text label of `window` may become: forty full-width characters of its font,
// and never so wide that the window would leave the available screen.
int widestText(const QWidget *window, const QLabel *label);

// Makes `grown` and the window wider by `extra` pixels. Of the other widgets, those that span
// the same columns as `grown` grow with it; the rest move right by half of it, so that
// centred buttons stay centred.
void widen(QWidget *window, QWidget *grown, int extra, std::initializer_list<QWidget *> others);

// Sets the label's text sized to it: when a line of the text is wider than the label, the
// label and the window widen (up to widestText), the text is broken at words (wrapAtWords),
// and when it then needs more height than the label has, the label and the window grow by
// the difference and the widgets below the label move down with it. Call it after the window
// was scaled, so that the fit uses the fonts it shows.
void setTextAndFit(QWidget *window, QLabel *label, const QString &text, std::initializer_list<QWidget *> below);

} // namespace OperatorWindowParts
