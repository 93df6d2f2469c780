#pragma once

#include <QPageLayout>

// Twips to the inch: the unit of every report coordinate.
inline constexpr int TwipsPerInch = 1440;

// The paper for a page of width × height twips, without margins, so that (0, 0) is the
// paper's corner. A page wider than high is laid out in landscape.
QPageLayout ReportPageLayout(int widthTwips, int heightTwips);
