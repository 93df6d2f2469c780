/*
 * Builds and colours the label cells of the lookup lists and turns the four paging keys into pager
 * moves. Cells are placed in twips, and paint only changes the Window and WindowText palette
 * roles. page calls back into the list window to refill or repaint, and tells whether it took the
 * key.
 */
#include "framework/screens/ListCells.h"

#include "framework/ListPager.h"
#include "framework/screens/FormScaling.h"

#include <QLabel>
#include <QPalette>

namespace ListCells {

QLabel *make(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *label = new QLabel(text, parent);
    // Without this a QLabel paints no background, and the colour set by paint would not show.
    label->setAutoFillBackground(true);
    placeTwips(label, left, top, width, height);
    return label;
}

void paint(QLabel *cell, const QColor &background, const QColor &text)
{
    QPalette pal = cell->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    cell->setPalette(pal);
}

bool page(ListPager &pager, int key, const std::function<void()> &refill, const std::function<void()> &repaint)
{
    switch (key) {
    case Qt::Key_Down:
        if (pager.down())
            refill();
        else
            repaint();
        return true;
    case Qt::Key_Up:
        if (pager.up())
            refill();
        else
            repaint();
        return true;
    case Qt::Key_PageDown:
        if (pager.pageDown())
            refill();
        return true;
    case Qt::Key_PageUp:
        if (pager.pageUp())
            refill();
        return true;
    default:
        return false;
    }
}

} // namespace ListCells
