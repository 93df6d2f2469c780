/*
 * Tests the numeric entry checks: whether a typed number shows whole in a display picture, and the
 * messages for a whole number outside its range or too wide for its picture.
 */
#include "masters/EntryChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryChecks, aNumberMustShowInItsPictureWhole)
{
    // "#,###,##0.00" holds seven integer digits, so the eight of "12345678" lose their leading 1.
    const struct { const char16_t *typed; const char16_t *picture; bool fits; } cases[] = {
        {u"9999999.99", u"#,###,##0.00", true},
        {u"12345678", u"#,###,##0.00", false}, // would show as 2,345,678.00
        {u"", u"#,###,##0.00", true},
        {u"-999999.99", u"#,###,##0.00", true},
        {u"99", u"##", true},
        {u"100", u"##", false},
        {u"999999999999999999999", u"###,###,##0", false}, // beyond money
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitsPicture(QString::fromUtf16(c.typed), QString::fromUtf16(c.picture)), c.fits)
            << QString::fromUtf16(c.typed).toStdString();
}

TEST(EntryChecks, wholeNumbersOutsideTheirRangeAreNamed)
{
    EXPECT_EQ(CheckWholeNumber(u"32767"_qs, u"請求締日"_qs, Int16Min, Int16Max), QString());
    EXPECT_EQ(CheckWholeNumber(u"40000"_qs, u"請求締日"_qs, Int16Min, Int16Max),
              u"請求締日は-32768～32767の範囲で入力してください。"_qs);
    EXPECT_EQ(CheckWholeNumber(u"32"_qs, u"請求締日"_qs, 0, 31), u"請求締日は0～31の範囲で入力してください。"_qs);
    // 1000000 lies inside the range but has seven digits, one more than "######" holds, so the
    // message is about digits.
    EXPECT_EQ(CheckWholeNumber(u"1000000"_qs, u"順路番号"_qs, 0, Int32Max, u"######"_qs),
              u"順路番号の桁数が多すぎます。"_qs);
    EXPECT_EQ(CheckAmount(u"12345678"_qs, u"標準小売価格"_qs, u"#,###,##0.00"_qs), u"標準小売価格の桁数が多すぎます。"_qs);
}

} // namespace
