/*
 * Checks the pattern list printout as recorded on a RecordingTarget: codes and seven day
 * quantities in a left and a right block, at most 99 patterns on one page, and a page height taken
 * from system setting 23. Each test gets a fresh TempStore database and recorder. print() checks
 * both the count PrintPatternList returns and that exactly one page was recorded, then hands back
 * that page. In the dumps, columns step by 720 from 240, the right block starts at 11040, and rows
 * step by 240 below the heading row at 240.
 */
#include "masters/PatternList.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

class PatternListTest : public ::testing::Test
{
protected:
    PatternListTest() { InstallReportFontSubstitutes(); }

    Database &db() { return store.db(); }

    // Patterns 1..n, each with quantities of its own.
    void addPatterns(int n)
    {
        // The quantity text is seven two-character fields, Sunday to Saturday, as the first test's
        // dump shows. Here Sunday gets c % 100, Monday c / 100 and Saturday 1, so pattern 105
        // reads 05 01 00 00 00 00 01.
        for (int c = 1; c <= n; ++c)
            BillingRows::addPattern(db(), c,
                                    QStringLiteral("%1%2").arg(c % 100, 2, 10, QLatin1Char('0')).arg(c / 100, 2, 10, QLatin1Char('0'))
                                        + u"0000000001"_qs);
    }

    // The returned reference points into the recorder and lasts only until target.clear().
    const RecordedPage &print(int expectedPrinted)
    {
        EXPECT_EQ(PrintPatternList(db(), store.ctx.settings, target), expectedPrinted);
        EXPECT_EQ(target.pages().size(), 1);
        return target.pages().first();
    }

    TempStore store;
    RecordingTarget target;
};

TEST_F(PatternListTest, TwoPatternsAreLaidOutExactly)
{
    BillingRows::addPattern(db(), 1, u"01001200000000"_qs);
    // The fields "-1","00","00","00","02","00","03" print as -1 0 0 0 2 0 3, so a two-character
    // field may hold a sign.
    BillingRows::addPattern(db(), 12, u"-1000000020003"_qs);
    print(2);
    const QString expected = uR"(page 1 21600x16080
text 240,240 ＭＳ 明朝 10 |ｺｰﾄﾞ|
text 960,240 ＭＳ 明朝 10 |日曜|
text 1680,240 ＭＳ 明朝 10 |月曜|
text 2400,240 ＭＳ 明朝 10 |火曜|
text 3120,240 ＭＳ 明朝 10 |水曜|
text 3840,240 ＭＳ 明朝 10 |木曜|
text 4560,240 ＭＳ 明朝 10 |金曜|
text 5280,240 ＭＳ 明朝 10 |土曜|
text 11040,240 ＭＳ 明朝 10 |ｺｰﾄﾞ|
text 11760,240 ＭＳ 明朝 10 |日曜|
text 12480,240 ＭＳ 明朝 10 |月曜|
text 13200,240 ＭＳ 明朝 10 |火曜|
text 13920,240 ＭＳ 明朝 10 |水曜|
text 14640,240 ＭＳ 明朝 10 |木曜|
text 15360,240 ＭＳ 明朝 10 |金曜|
text 16080,240 ＭＳ 明朝 10 |土曜|
text 240,480 ＭＳ 明朝 10 |1|
text 960,480 ＭＳ 明朝 10 |1|
text 1680,480 ＭＳ 明朝 10 |0|
text 2400,480 ＭＳ 明朝 10 |12|
text 3120,480 ＭＳ 明朝 10 |0|
text 3840,480 ＭＳ 明朝 10 |0|
text 4560,480 ＭＳ 明朝 10 |0|
text 5280,480 ＭＳ 明朝 10 |0|
text 240,720 ＭＳ 明朝 10 |12|
text 960,720 ＭＳ 明朝 10 |-1|
text 1680,720 ＭＳ 明朝 10 |0|
text 2400,720 ＭＳ 明朝 10 |0|
text 3120,720 ＭＳ 明朝 10 |0|
text 3840,720 ＭＳ 明朝 10 |2|
text 4560,720 ＭＳ 明朝 10 |0|
text 5280,720 ＭＳ 明朝 10 |3|
)"_qs;
    EXPECT_EQ(target.dump(), expected);
}

TEST_F(PatternListTest, ANinetyNinePatternPageTakesFiftyLeftAndFortyNineRight)
{
    addPatterns(120);
    const RecordedPage &page = print(99);

    QStringList leftCodes, rightCodes;
    for (const RecordedItem &item : page.items) {
        if (item.y == 240)
            continue; // headings
        if (item.x == 240)
            leftCodes << item.text;
        else if (item.x == 11040)
            rightCodes << item.text;
    }
    ASSERT_EQ(leftCodes.size(), 50);
    ASSERT_EQ(rightCodes.size(), 49);
    EXPECT_EQ(leftCodes.first(), u"1"_qs);
    EXPECT_EQ(leftCodes.last(), u"50"_qs);
    EXPECT_EQ(rightCodes.first(), u"51"_qs);
    EXPECT_EQ(rightCodes.last(), u"99"_qs);
    // Every quantity here is two characters, so no quantity can read 100; any 100 would be pattern
    // 100's code.
    EXPECT_EQ(page.texts().count(u"100"_qs), 0);

    // Row r stands at 240 r + 240 in both blocks.
    const RecordedItem *fifty = page.findText(u"50"_qs);
    // Pattern 50 also shows 50 as its Sunday quantity on the same row, so whichever item findText
    // meets first gives y = 12240.
    ASSERT_NE(fifty, nullptr);
    EXPECT_EQ(fifty->y, 240 * 50 + 240);
    const RecordedItem *fiftyOne = page.findText(u"51"_qs);
    ASSERT_NE(fiftyOne, nullptr);
    EXPECT_EQ(fiftyOne->y, 480);
    // Only the right block's code column is read, since pattern 99's Sunday quantity 99 also
    // stands on that row at x 11760; row 49 gives y = 12000.
    int lastRightY = 0;
    for (const RecordedItem &item : page.items)
        if (item.x == 11040 && item.text == u"99"_qs)
            lastRightY = item.y;
    EXPECT_EQ(lastRightY, 240 * 49 + 240);
}

TEST_F(PatternListTest, PageHeightComesFromTheListPaperSetting)
{
    db().execute(u"UPDATE zSysFunc SET contents = ? WHERE Code = 23"_qs, {u"15000"_qs});
    EXPECT_EQ(print(0).height, 15000);

    // Cleared so that print() again finds exactly one page.
    target.clear();
    db().execute(u"DELETE FROM zSysFunc WHERE Code = 23"_qs);
    const RecordedPage &page = print(0);
    EXPECT_EQ(page.width, 21600);
    EXPECT_EQ(page.height, 16080);
    // Eight headings in each of the two blocks, with no patterns printed.
    EXPECT_EQ(page.items.size(), 16); // the headings alone
}
