#pragma once

#include <QColor>
#include <QString>
#include <functional>

class ListPager;
class QLabel;
class QWidget;

// What the lookup list windows (Help_frm, LactPatHelp_frm) share: their cells, the cell
// colours, and the paging keys.
namespace ListCells {

// A cell of the list at a twips position, filling its background (so paint() shows).
QLabel *make(QWidget *parent, const QString &text, int left, int top, int width, int height);

void paint(QLabel *cell, const QColor &background, const QColor &text);

// Up, Down, PageUp and PageDown move the pager: `refill` runs when the rows scrolled,
// `repaint` when Up or Down only moved the highlight (or hit the end of the list). Returns
// false, having done nothing, for any other key.
bool page(ListPager &pager, int key, const std::function<void()> &refill, const std::function<void()> &repaint);

} // namespace ListCells
