#include "print/PageLayout.h"

#include <QPageSize>
#include <QSizeF>
#include <algorithm>

QPageLayout ReportPageLayout(int widthTwips, int heightTwips)
{
    // A point is 20 twips; page sizes are kept in points.
    const double w = widthTwips / 20.0;
    const double h = heightTwips / 20.0;
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}
