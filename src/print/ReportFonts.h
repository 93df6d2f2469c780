#pragma once

#include <QFont>
#include <QString>

// The report layouts name the Windows fonts "ＭＳ 明朝" and "ＭＳ ゴシック". Here they resolve to the
// IPA fonts, whose half-width digits and blanks are all half an em wide, so right-justified
// numbers line up as the layouts expect. Call once at program start (and in tests) before any
// report text is measured.
void InstallReportFontSubstitutes();

// The font a report draws with: family `name` at `points` points, sized in twips (one pixel of
// the returned font is one twip, 20 to the point) and without hinting, so a width measured
// here is the width drawn on every target at any scale.
QFont ReportFont(const QString &name, int points);
