#include "framework/screens/GridColumns.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

int ColumnWidthFor(const QTableWidget *grid, const QString &widest, int atLeast)
{
    // An item view keeps the focus frame's margin and one pixel more on either side of the text.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int needed = QFontMetrics(grid->font()).horizontalAdvance(widest) + 2 * margin + 2;
    return std::max(atLeast, needed);
}

int CodeColumnWidth(const QTableWidget *grid, int atLeast)
{
    return ColumnWidthFor(grid, QStringLiteral("0000000000000"), atLeast);
}
