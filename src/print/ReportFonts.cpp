#include "print/ReportFonts.h"

#include <QStringList>

namespace {
// Twips per point: 1440 twips to the inch, 72 points to the inch.
constexpr int TwipsPerPoint = 20;
}

void InstallReportFontSubstitutes()
{
    QFont::insertSubstitutions(u"ＭＳ 明朝"_qs, {u"IPAMincho"_qs, u"IPA明朝"_qs});
    QFont::insertSubstitutions(u"ＭＳ ゴシック"_qs, {u"IPAGothic"_qs, u"IPAゴシック"_qs});
    // The proportional faces and the half-width spellings old layouts sometimes carry.
    QFont::insertSubstitutions(u"ＭＳ Ｐ明朝"_qs, {u"IPAPMincho"_qs});
    QFont::insertSubstitutions(u"ＭＳ Ｐゴシック"_qs, {u"IPAPGothic"_qs});
    QFont::insertSubstitutions(u"MS Mincho"_qs, {u"IPAMincho"_qs});
    QFont::insertSubstitutions(u"MS Gothic"_qs, {u"IPAGothic"_qs});
}

QFont ReportFont(const QString &name, int points)
{
    QFont font(name);
    font.setPixelSize(qMax(1, points) * TwipsPerPoint);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}
