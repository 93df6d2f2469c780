/*
 * Runs PB as a table report over TableRows on FixedPitchTarget. It checks where the header, rows,
 * rules and totals land, how many pages come out, and what the owner callbacks see. The fixture
 * builds one engine with today and the target set, then resets it. Each test adds the page script
 * through addScript and the columns through AddColumn. run then hands over the rows and the owner
 * and calls RunReport. The script replays on every page, the rows are read forward once, and
 * column totals stay readable on the engine after the run.
 */
#include "print/PB.h"
#include "print/ReportOwner.h"
#include "print/TableRows.h"
#include "support/FixedPitchTarget.h"

#include <QHash>
#include <gtest/gtest.h>

// Table reports: rows laid out under the page template, page after page, with totals.
// Measured on a target of round widths: a half-width character is 100 twips, any text 200 high.
namespace {

// Builds a ColumnDef from plain values. gap is the space left after the column, and summed puts
// the column into the page and running totals.
ColumnDef column(const QString &caption, const QString &source, const QString &kind, const QString &format,
                 int gap = 0, bool summed = false)
{
    ColumnDef c;
    c.ColCaption = caption;
    c.ColSource = source;
    c.ColKind = kind;
    c.ColFormat = format;
    c.ColGap = gap;
    c.ColSummed = summed;
    return c;
}

// Answers alpha(n) from the current row's field "@n"; counts the callbacks.
class TableOwner : public ReportOwner
{
public:
    // With no rows it answers every request with an empty string.
    explicit TableOwner(ReportRows *rows = nullptr) : rows(rows) {}
    QString alpha(int n) override
    {
        // Records n in call order so the test can check which columns asked and in what sequence.
        calls << n;
        return rows ? rows->text(u"@"_qs + QString::number(n)) : QString();
    }
    // Runs at each page end when NoTotals is set. It prints at a fixed place in size 12 and zeroes
    // the page totals, which the test then reads back as cleared.
    void nototalaction(PB &engine) override
    {
        ++pageEnds;
        engine.SetCurrentX(1000);
        engine.SetCurrentY(5000);
        engine.SetFontSize(12);
        engine.PrintText(u"end of page"_qs);
        engine.ClearPageTotals();
    }
    ReportRows *rows;
    QList<int> calls;
    int pageEnds = 0;
};

class ReportTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.setReportTarget(&target);
        engine.setToday(QDate(2010, 12, 11));
        engine.ResetReport();
    }

    // A page 4000 wide, table at (100, 1000), 240 twips a line, `perPage` rows a page.
    void addScript(int perPage)
    {
        // LOCATE 100,1000 followed by DTPOS makes the table origin DataX 100 and DataY 1000.
        // ZOUBUN 240 sets the row pitch, while PAGE, FREETOP and FREE print fixed items.
        for (const QString &line : {u"<AREA>4000,6000"_qs, u"<LOCATE>0,0"_qs, u"<PAGE>"_qs, u"<FREETOP>0,300,first"_qs,
                                    u"<FREE>0,600,every"_qs, u"<LOCATE>100,1000"_qs, u"<DTPOS>"_qs, u"<ZOUBUN>240"_qs})
            engine.AddScriptLine(line);
        engine.AddScriptLine(u"<DTCNT>"_qs + QString::number(perPage));
    }

    // Rows C1..Cn with Qty 1..n, so the first k rows sum to k(k+1)/2.
    TableRows numberedRows(int count)
    {
        TableRows rows({u"Code"_qs, u"Qty"_qs});
        for (int i = 1; i <= count; ++i)
            rows.addRow({Value(u"C"_qs + QString::number(i)), Value(i)});
        return rows;
    }

    void run(TableRows &rows, ReportOwner *owner = nullptr)
    {
        // Source and owner are set again on each run; most tests pass no owner.
        engine.setReportSource(&rows);
        engine.setReportOwner(owner);
        engine.RunReport();
    }

    FixedPitchTarget target;
    PB engine;
};

TEST_F(ReportTableTest, ExactMultipleOfRowsPerPageLeavesNoEmptyPage)
{
    struct Case
    {
        int rows, perPage, pages;
    } cases[] = {{3, 3, 1}, {6, 3, 2}, {7, 3, 3}, {1, 3, 1}, {50, 50, 1}, {51, 50, 2}, {100, 50, 2}};
    for (const Case &c : cases) {
        // One engine serves every case, so the recorded pages and the engine state are cleared
        // before each case.
        target.clear();
        engine.ResetReport();
        addScript(c.perPage);
        engine.AddColumn(column(u"Code"_qs, u"Code"_qs, u"S"_qs, u"5"_qs));
        TableRows rows = numberedRows(c.rows);
        run(rows);
        EXPECT_EQ(target.pages().size(), c.pages) << c.rows << " rows, " << c.perPage << " a page";
        EXPECT_TRUE(rows.atEnd());
        // PageNo ends one past the last page printed, so 7 rows at 3 a page give 3 pages and
        // PageNo 4.
        EXPECT_EQ(engine.state().PageNo, c.pages + 1);
        // Every page carries rows.
        for (const RecordedPage &page : target.pages())
            EXPECT_TRUE(page.texts().contains(u"C"_qs + QString::number((&page - target.pages().data()) * c.perPage + 1)));
    }
}

TEST_F(ReportTableTest, EachPageRunsTheWholeScriptAgain)
{
    // Four rows at three a page give two pages, so the script's keywords are replayed once more
    // for page 2.
    addScript(3);
    engine.AddColumn(column(u"Code"_qs, u"Code"_qs, u"S"_qs, u"5"_qs));
    TableRows rows = numberedRows(4);
    run(rows);
    ASSERT_EQ(target.pages().size(), 2);
    const RecordedPage &one = target.pages()[0];
    const RecordedPage &two = target.pages()[1];
    EXPECT_TRUE(one.findText(u"ページ 1"_qs));
    EXPECT_TRUE(two.findText(u"ページ 2"_qs));
    EXPECT_TRUE(one.findText(u"first"_qs));
    EXPECT_FALSE(two.findText(u"first"_qs));   // FREETOP: page 1 only
    EXPECT_TRUE(one.findText(u"every"_qs));
    EXPECT_TRUE(two.findText(u"every"_qs));
    EXPECT_EQ(two.texts().filter(u"C"_qs).size(), 2);   // the caption and row 4
}

TEST_F(ReportTableTest, HeaderRowRulesAndRowsStandWhereTheLayoutSays)
{
    addScript(50);
    // Picture "6" makes Code 600 wide with a 200 gap after it, so Qty starts at 100 + 600 + 200 =
    // 900.
    engine.AddColumn(column(u"Code"_qs, u"Code"_qs, u"S"_qs, u"6"_qs, 200));
    engine.AddColumn(column(u"Qty"_qs, u"Qty"_qs, u"N"_qs, u"#,##0"_qs, 100, true));
    TableRows rows = numberedRows(2);
    run(rows);
    const RecordedPage &page = target.pages().front();
    // Column widths: "S" 6 blanks = 600, "N" as wide as its picture = 500.
    EXPECT_EQ(engine.columns()[0].ColWidth, 600);
    EXPECT_EQ(engine.columns()[1].ColWidth, 500);
    // Header at DataY; a number caption is right-aligned over its column (100 + 600 + 200 + 500 - 300).
    EXPECT_EQ(page.findText(u"Code"_qs)->x, 100);
    EXPECT_EQ(page.findText(u"Code"_qs)->y, 1000);
    EXPECT_EQ(page.findText(u"Qty"_qs)->x, 1100);
    // Rule under the header from OffsetX to the page width, then rows one pitch apart.
    EXPECT_TRUE(page.items.contains(RecordedItem{RecordedItem::Kind::Line, 0, 1240, 4000, 1240, {}, 0, {}}));
    // C1 lands at 1340: the header is at 1000, the rule one pitch lower at 1240, and the rule adds
    // its own 100.
    EXPECT_EQ(page.findText(u"C1"_qs)->y, 1340);
    EXPECT_EQ(page.findText(u"C2"_qs)->y, 1580);
    // "    1" has 5 characters, the width of "#,##0", so at 100 a character it fills 900 to 1400.
    EXPECT_EQ(page.findText(u"    1"_qs)->x, 900);   // numbers right-justified in the picture's width
    EXPECT_EQ(page.findText(u"    2"_qs)->y, 1580);
}

TEST_F(ReportTableTest, NoHeaderRuleLeavesTheRuleOut)
{
    addScript(50);
    engine.ReportOptions.NoHeaderRule = true;
    engine.ReportOptions.NoTotals = true;
    engine.AddColumn(column(u"Code"_qs, u"Code"_qs, u"S"_qs, u"6"_qs));
    TableRows rows = numberedRows(1);
    run(rows);
    for (const RecordedItem &item : target.pages().front().items)
        EXPECT_NE(item.kind, RecordedItem::Kind::Line);
    // Without the rule the first row sits at 1000 + 240, and the rule's 100 is gone.
    EXPECT_EQ(target.pages().front().findText(u"C1"_qs)->y, 1240);
}

TEST_F(ReportTableTest, BuiltInTotalsShowPageAndRunningSums)
{
    addScript(2);
    engine.AddColumn(column(u"Code"_qs, u"Code"_qs, u"S"_qs, u"6"_qs, 200));
    engine.AddColumn(column(u"Qty"_qs, u"Qty"_qs, u"N"_qs, u"#,##0"_qs, 100, true));
    TableRows rows = numberedRows(3);   // page 1: 1 + 2, page 2: 3
    run(rows);
    ASSERT_EQ(target.pages().size(), 2);
    const QStringList one = target.pages()[0].texts();
    const QStringList two = target.pages()[1].texts();
    // Labels and sums: page 1 "頁計：" 3, "累計：" 3; page 2 "頁計：" 3, "累計：" 6.
    EXPECT_EQ(one.mid(one.indexOf(u"頁計："_qs)), (QStringList{u"頁計："_qs, u"    3"_qs, u"累計："_qs, u"    3"_qs}));
    EXPECT_EQ(two.mid(two.indexOf(u"頁計："_qs)), (QStringList{u"頁計："_qs, u"    3"_qs, u"累計："_qs, u"    6"_qs}));
    EXPECT_EQ(engine.RunningTotal(1), Currency::fromYen(6));
    // After the last page the page total of column 1 reads zero, while the running total holds 1 +
    // 2 + 3.
    EXPECT_EQ(engine.PageTotal(1), Currency());

    // Page 2 geometry: rule after the last row, labels at DataX, CL between, closing rule.
    const RecordedPage &page = target.pages()[1];
    const int lastRowY = page.findText(u"C3"_qs)->y;            // 1340
    const RecordedItem *pageLabel = page.findText(u"頁計："_qs);
    const RecordedItem *runningLabel = page.findText(u"累計："_qs);
    EXPECT_EQ(pageLabel->x, 100);
    // 1340 + 240 + 100 = 1680: the rule under the last row takes 100, as under the header.
    EXPECT_EQ(pageLabel->y, lastRowY + 240 + 100);
    EXPECT_EQ(runningLabel->y, pageLabel->y + 240);
    // The closing rule is one text height (200) below the running label and spans the page width.
    EXPECT_EQ(page.items.last(), (RecordedItem{RecordedItem::Kind::Line, 0, runningLabel->y + 200, 4000,
                                               runningLabel->y + 200, {}, 0, {}}));
}

TEST_F(ReportTableTest, NoTotalsCallsTheOwnerAtTheEndOfEveryPage)
{
    addScript(2);
    engine.ReportOptions.NoTotals = true;
    engine.AddColumn(column(u"Qty"_qs, u"Qty"_qs, u"N"_qs, u"#,##0"_qs, 100, true));
    TableRows rows = numberedRows(3);
    TableOwner owner;
    run(rows, &owner);
    // Three rows at two a page make two pages, and nototalaction ran once on each.
    EXPECT_EQ(owner.pageEnds, 2);
    for (const RecordedPage &page : target.pages()) {
        EXPECT_FALSE(page.findText(u"頁計："_qs));
        const RecordedItem *end = page.findText(u"end of page"_qs);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->x, 1000);
        EXPECT_EQ(end->y, 5000);
        EXPECT_EQ(end->fontSize, 12);
    }
    EXPECT_EQ(engine.PageTotal(0), Currency());   // cleared by the owner
    // Running totals keep adding under NoTotals: 1 + 2 + 3 = 6.
    EXPECT_EQ(engine.RunningTotal(0), Currency::fromYen(6));
}

TEST_F(ReportTableTest, NumberCellsAreFormattedAndCutToThePictureWidth)
{
    addScript(50);
    engine.AddColumn(column(u"N"_qs, u"Amount"_qs, u"N"_qs, u"#,###"_qs, 0, true));
    TableRows rows({u"Amount"_qs});
    // 12345 formats as "12,345" under "#,###", which is six characters. It is cut from the left to
    // the picture's five, giving "2,345".
    rows.addRow({Value(12345)});
    rows.addRow({Value(u"abc"_qs)});   // not a number: 0, and the report goes on
    rows.addRow({Value()});            // Null: 0
    rows.addRow({Value(u"1,234"_qs)});
    run(rows);
    const QStringList texts = target.pages().front().texts();
    // "#,###" shows 0 as blanks only.
    EXPECT_EQ(texts.mid(texts.indexOf(u"N"_qs) + 1, 4),
              (QStringList{u"2,345"_qs, u"     "_qs, u"     "_qs, u"1,234"_qs}));
    EXPECT_EQ(engine.RunningTotal(0), Currency::fromYen(12345 + 1234));     // the value, not the cut text
}

TEST_F(ReportTableTest, MissingFieldOfACrosstabCountsAsZero)
{
    addScript(50);
    // The rows lack this column's source field, so it reads as 0 and "##0" prints "  0".
    engine.AddColumn(column(QString(), u"2010/12/01"_qs, u"N"_qs, u"###"_qs, 100, true));
    engine.AddColumn(column(QString(), u"2010/12/02"_qs, u"N"_qs, u"##0"_qs, 100, true));
    engine.AddColumn(column(QString(), u"Label"_qs, u"S"_qs, u"5"_qs));
    TableRows rows({u"2010/12/01"_qs, u"Label"_qs});   // no deliveries on 12/02: no column
    rows.addRow({Value(4), Value()});
    run(rows);
    const RecordedPage &page = target.pages().front();
    EXPECT_TRUE(page.findText(u"  4"_qs));
    EXPECT_TRUE(page.findText(u"  0"_qs));
    // Column 1 summed nothing but zeros.
    EXPECT_EQ(engine.RunningTotal(1), Currency());
    EXPECT_FALSE(page.findText(u"Label"_qs));   // Null text prints nothing
}

TEST_F(ReportTableTest, AlphaColumnsAskTheOwnerLeftToRightAndSumWhatIsPrinted)
{
    addScript(50);
    engine.AddColumn(column(u"a"_qs, u"@2"_qs, u"S"_qs, u"10"_qs));
    engine.AddColumn(column(u"b"_qs, u"@0"_qs, u"N"_qs, u"#,##0"_qs, 0, true));
    engine.AddColumn(column(u"c"_qs, u"@1"_qs, u"N"_qs, u"#,###"_qs, 0, true));
    TableRows rows({u"@0"_qs, u"@1"_qs, u"@2"_qs});
    rows.addRow({Value(u"1,234"_qs), Value(u"12345"_qs), Value(u"name"_qs)});
    rows.addRow({Value(u"  "_qs), Value(u"7.6"_qs), Value(u""_qs)});
    TableOwner owner(&rows);
    run(rows, &owner);
    // Each row asks for @2, @0, @1, which is the column order, not the field order.
    EXPECT_EQ(owner.calls, (QList<int>{2, 0, 1, 2, 0, 1}));
    const QStringList texts = target.pages().front().texts();
    EXPECT_TRUE(texts.contains(u"1,234"_qs));
    // "12345" from @1 prints as "2,345" after the cut, and that cut value enters column 2's sum. A
    // data column instead sums its full value.
    EXPECT_TRUE(texts.contains(u"2,345"_qs));
    EXPECT_TRUE(texts.contains(u"    8"_qs));   // 7.6 rounds to the picture
    EXPECT_EQ(engine.RunningTotal(1), Currency::fromYen(1234));       // blank answer adds nothing
    EXPECT_EQ(engine.RunningTotal(2), Currency::fromYen(2345 + 8));   // the printed text is summed
}

TEST_F(ReportTableTest, AbsoluteColumnsStandAtDataYOnTheFirstRow)
{
    addScript(50);
    ColumnDef placed = column(QString(), u"Code"_qs, u"S"_qs, u"4"_qs);
    // ColX places the column itself, so its cells start at DataY (1000) with no header pitch and
    // no rule below them.
    placed.ColX = 240;
    engine.AddColumn(placed);
    engine.AddColumn(column(QString(), u"Qty"_qs, u"N"_qs, u"##0"_qs));
    TableRows rows = numberedRows(2);
    run(rows);
    const RecordedPage &page = target.pages().front();
    EXPECT_EQ(page.findText(u"C1"_qs)->x, 240);
    EXPECT_EQ(page.findText(u"C1"_qs)->y, 1000);
    // Absolute cells still move one pitch a row: 1000, then 1240.
    EXPECT_EQ(page.findText(u"C2"_qs)->y, 1240);
    // Flowing columns continue after the absolute one's remembered place, a header pitch and
    // the rule's 100 lower.
    EXPECT_EQ(page.findText(u"  1"_qs)->x, 100 + 400);
    EXPECT_EQ(page.findText(u"  1"_qs)->y, 1000 + 240 + 100);
}

TEST_F(ReportTableTest, ColumnFontsApplyToTheirCellsAndStay)
{
    addScript(50);
    ColumnDef big = column(u"Big"_qs, u"Code"_qs, u"S"_qs, u"4"_qs, 100);
    big.ColFontName = u"ＭＳ 明朝"_qs;
    big.ColFontSize = 14;
    engine.AddColumn(big);
    engine.AddColumn(column(u"Qty"_qs, u"Qty"_qs, u"N"_qs, u"##0"_qs));
    TableRows rows = numberedRows(1);
    engine.ReportOptions.NoTotals = true;
    run(rows);
    const RecordedPage &page = target.pages().front();
    EXPECT_EQ(page.findText(u"C1"_qs)->fontName, u"ＭＳ 明朝"_qs);
    EXPECT_EQ(page.findText(u"C1"_qs)->fontSize, 14);
    EXPECT_EQ(page.findText(u"  1"_qs)->fontSize, 14);   // no font of its own: the last one stays
}

TEST_F(ReportTableTest, ScriptOnlyReportIsOnePageWhateverTheRows)
{
    addScript(1);
    TableRows rows = numberedRows(5);
    run(rows);
    // No column was added, so the script prints once and no row is read: one page, and PageNo
    // stays 1.
    EXPECT_EQ(target.pages().size(), 1);
    EXPECT_EQ(engine.state().PageNo, 1);
    EXPECT_FALSE(rows.atEnd());
}

} // namespace
