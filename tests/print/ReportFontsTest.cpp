#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "support/CasePrinting.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

struct FontCase
{
    const char16_t *reportName;
    const char *installedFamily;
};

void PrintTo(const FontCase &c, std::ostream *os)
{
    *os << quoted(c.reportName) << " -> " << quoted(c.installedFamily);
}

class ReportFontsTest : public ::testing::TestWithParam<FontCase>
{
protected:
    static void SetUpTestSuite() { InstallReportFontSubstitutes(); }
};

// The layouts' Windows font names must land on the IPA fonts, not on a fallback face whose
// digits are proportional.
TEST_P(ReportFontsTest, ResolvesToTheIpaFont)
{
    const QFont font = ReportFont(QString::fromUtf16(GetParam().reportName), 11);
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(GetParam().installedFamily));
    EXPECT_EQ(font.pixelSize(), 220);   // twips: 20 to the point
}

// Right-justified numbers line up only when every half-width digit, comma, point and blank is
// as wide as the others, and a full-width character twice that.
TEST_P(ReportFontsTest, HalfWidthCharactersAreFixedPitch)
{
    RecordingTarget target;
    target.setFontName(QString::fromUtf16(GetParam().reportName));
    for (int size : {9, 10, 11, 20}) {
        target.setFontSize(size);
        const int half = size * 10;
        for (const QString &text : {u" "_qs, u"0"_qs, u"1"_qs, u"7"_qs, u","_qs, u"."_qs, u"#"_qs, u"-"_qs})
            EXPECT_EQ(target.textWidth(text), half) << size << " pt, " << text.toStdString();
        EXPECT_EQ(target.textWidth(u"   1,234"_qs), 8 * half);
        EXPECT_EQ(target.textWidth(u"商"_qs), 2 * half);
        EXPECT_EQ(target.textWidth(u"頁計："_qs), 6 * half);
        // One em: an 11-point line fits the 240-twip pitch the list layouts use.
        EXPECT_EQ(target.textHeight(QString()), size * 20);
        EXPECT_EQ(target.textHeight(u"商品"_qs), size * 20);
        EXPECT_GT(target.textAscent(), size * 16);
        EXPECT_LT(target.textAscent(), size * 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ReportFontsTest,
                         ::testing::Values(FontCase{u"ＭＳ 明朝", "IPAMincho"}, FontCase{u"ＭＳ ゴシック", "IPAGothic"}));

} // namespace
