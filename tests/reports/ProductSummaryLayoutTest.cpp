/*
 * Drives the PB report engine directly to check the product sales summary layout twip by twip.
 * SetUp fills a TableRows source with 53 products, gives the engine a script of page-template
 * commands and nine column definitions, and runs the report into a RecordingTarget. Columns whose
 * source is @n are not read from the rows; the engine asks ProductSummaryOwner for them, and it
 * looks each code up in an in-memory product master. The tests compare recorded or dumped items
 * against positions worked out from the font metrics, and Sums recomputes the expected totals from
 * the same formulas that built the rows.
 */
#include "framework/NumberPictures.h"
#include "framework/OperatingSettings.h"
#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "print/PB.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "print/ReportOwner.h"
#include "print/TableRows.h"

#include <QHash>
#include <gtest/gtest.h>

// The product sales summary as the office prints it: nine columns in 11-point ＭＳ 明朝 (the IPA
// Mincho font here), 50 products a page, built-in page and running totals. Positions below
// are worked out by hand from the layout: a half-width character of an n-point font is
// n × 10 twips wide, a full-width one n × 20.
namespace {

struct Product
{
    QString name, shortName;
    Currency purchasePrice;
};

// The screen's part of the report: names and the purchase figures, keeping the purchase
// price of the row from column 7 for columns 8 and 9.
class ProductSummaryOwner : public ReportOwner
{
public:
    ProductSummaryOwner(ReportRows &rows, const QHash<QString, Product> &products) : m_rows(rows), m_products(products) {}

    // Called for an @n column with its n; reads the code and quantity of the row the source
    // currently stands on.
    QString alpha(int n) override
    {
        const QString code = m_rows.text(u"HinCode"_qs);
        const auto product = m_products.constFind(code);
        const Currency quantity = m_rows.number(u"tSuu"_qs);
        switch (n) {
        case 0:
            return product != m_products.cend() ? product->name : u"NoMatch"_qs;
        case 1:
            return product != m_products.cend() ? product->shortName : u"NoMatch"_qs;
        case 2:
            // Case 2 is the only place m_kept is set, so @2 must be asked before @3 and @4 within
            // a row. A missing product keeps zero, which makes its purchase 0 and its profit the
            // whole sales.
            m_kept = product != m_products.cend() ? product->purchasePrice : Currency();
            return m_kept.toString();
        case 3:
            // Purchase amount: for product 1, 81.25 × 7 = 568.75, printed as 569.
            return m_kept.multipliedBy(quantity).toString();
        case 4:
            return (m_rows.number(u"tUGaku"_qs) - m_kept.multipliedBy(quantity)).toString();
        }
        return QString();
    }

private:
    ReportRows &m_rows;
    const QHash<QString, Product> &m_products;
    // Purchase price of the current row, shared by cases 2, 3 and 4.
    Currency m_kept;
};

// For S columns the format is a character count, for N columns a number picture; either way its
// length sets the column's width.
ColumnDef column(const char16_t *caption, const char16_t *source, const char16_t *kind, const char16_t *format,
                 int gap, bool summed)
{
    ColumnDef c;
    c.ColCaption = QString::fromUtf16(caption);
    c.ColSource = QString::fromUtf16(source);
    c.ColKind = QString::fromUtf16(kind);
    c.ColFormat = QString::fromUtf16(format);
    c.ColGap = gap;
    c.ColSummed = summed;
    return c;
}

class ProductSummaryLayoutTest : public ::testing::Test
{
protected:
    static constexpr int ProductCount = 53;   // 50 on page 1, 3 on page 2

    void SetUp() override
    {
        InstallReportFontSubstitutes();
        // The second list names the two columns that are given Currency values below; the others
        // hold a code string and a plain integer.
        rows = TableRows({u"HinCode"_qs, u"tSuu"_qs, u"hUTanka"_qs, u"tUGaku"_qs}, {u"hUTanka"_qs, u"tUGaku"_qs});
        for (int i = 1; i <= ProductCount; ++i) {
            const QString code = ProductCodeKey(QString::number(1000 + i));
            const int quantity = i * 7;
            const Currency price = Currency::fromRaw((120 + i) * 10000 + 3333);   // an average: 121.3333
            // Sales are whole yen, quantity × (120 + i): 7 × 121 = 847 for product 1.
            rows.addRow({Value(code), Value(quantity), Value(price), Value(Currency::fromYen(quantity * (120 + i)))});
            if (i != 5)   // product 5 is missing from the master: NoMatch, purchase price 0
                products.insert(code, {u"商品"_qs + QString::number(i), u"品"_qs + QString::number(i),
                                       Currency::fromRaw((80 + i) * 10000 + 2500)});
        }

        OperatingSettings settings;
        // Makes the date line come out in the era form that the header test expects.
        settings.EraDisplay = 1;
        engine = std::make_unique<PB>(settings);
        engine->setToday(QDate(2010, 12, 11));
        engine->setReportTarget(&target);
        engine->setReportOwner(&owner);
        engine->setReportSource(&rows);
        engine->ResetReport();
        // As the tests show: AREA sets the page size, FREE and LOCATE place header text, PAGE and
        // DATE print the page number and today's date, DTPOS fixes the table corner at 240,720,
        // ZOUBUN sets the 240-twip line pitch and DTCNT caps a page at 50 rows.
        for (const char16_t *line : {u"<AREA>20640,16080", u"<FONT>ＭＳ 明朝", u"<SIZE>20", u"<CENTER>", u"商品別売上集計",
                                     u"<LEFT>", u"<SIZE>10", u"<FREE>240,240,22年12月分", u"<LEFT>", u"<SIZE>9",
                                     u"<LOCATE>16800,120", u"<PAGE>", u"<LOCATE>16560,360", u"<DATE>1", u"<SIZE>11",
                                     u"<LOCATE>240,720", u"<DTPOS>", u"<ZOUBUN>240", u"<DTCNT>50"})
            engine->AddScriptLine(QString::fromUtf16(line));
        // Each gap follows the column's width to give the next column's left edge: 240 + 13 × 110
        // + 960 = 2630.
        engine->AddColumn(column(u"商品コード", u"HinCode", u"S", u"13", 960, false));
        engine->AddColumn(column(u"商品名", u"@0", u"S", u"30", 960, false));
        engine->AddColumn(column(u"商品名", u"@1", u"S", u"20", 960, false));
        engine->AddColumn(column(u"本数", u"tSuu", u"N", u"###,##0", 480, true));
        engine->AddColumn(column(u"平均単価", u"hUTanka", u"N", u"#,###,##0.00", 480, false));
        engine->AddColumn(column(u"販売金額", u"tUGaku", u"N", u"###,###,##0", 480, true));
        // @2, @3 and @4 are added in that order, which lets @3 and @4 use the price that @2 kept.
        engine->AddColumn(column(u"仕入単価", u"@2", u"N", u"#,###,##0.00", 480, false));
        engine->AddColumn(column(u"仕入金額", u"@3", u"N", u"###,###,##0", 480, true));
        engine->AddColumn(column(u"粗利金額", u"@4", u"N", u"##,###,##0", 480, true));
        engine->RunReport();
    }

    // Sums over products first..last of quantity, sales, purchase and gross profit, each
    // figure as printed (whole yen, a half away from zero as the pictures round).
    struct Sums
    {
        long long quantity = 0, sales = 0, purchase = 0, profit = 0;
    };
    Sums sums(int first, int last) const
    {
        Sums s;
        for (int i = first; i <= last; ++i) {
            const long long quantity = i * 7;
            const Currency price = i == 5 ? Currency() : Currency::fromRaw((80 + i) * 10000 + 2500);
            const Currency purchase = price.multipliedBy(Currency::fromYen(quantity));
            const Currency sales = Currency::fromYen(quantity * (120 + i));
            s.quantity += quantity;
            s.sales += sales.truncatedYen();
            // The amount is formatted with its picture and parsed back, so each row adds the
            // rounded value it prints: 568.75 counts as 569.
            s.purchase += NumValCurrency(FormatRight(purchase, u"###,###,##0"_qs))->truncatedYen();
            s.profit += NumValCurrency(FormatRight(sales - purchase, u"##,###,##0"_qs))->truncatedYen();
        }
        return s;
    }

    // Matches one text line of RecordingTarget::dump: the position, the font, the size and the
    // text between bars.
    static QString text(int x, int y, int size, const QString &t)
    {
        return u"text %1,%2 ＭＳ 明朝 %3 |%4|"_qs.arg(QString::number(x), QString::number(y), QString::number(size), t);
    }
    static QString line(int y) { return u"line 0,%1 20640,%1"_qs.arg(y); }
    QStringList pageLines(int page) const
    {
        // Dumps a single page and drops the dump's first line, leaving that page's items in
        // drawing order.
        return RecordingTarget::dump({target.pages()[page]}).split(u'\n', Qt::SkipEmptyParts).mid(1);
    }

    TableRows rows;
    QHash<QString, Product> products;
    ProductSummaryOwner owner{rows, products};
    RecordingTarget target;
    std::unique_ptr<PB> engine;
};

// The column lefts: 240, then each column's width plus its gap.
constexpr int Left[] = {240, 2630, 6890, 10050, 11300, 13100, 14790, 16590, 18280};

TEST_F(ProductSummaryLayoutTest, ColumnWidthsAreMeasuredInTheElevenPointFont)
{
    // Each width is the format's character count × 110, the width of a half-width 11-point
    // character: '###,##0' has 7 characters, so 770 twips.
    const int expected[] = {13 * 110, 30 * 110, 20 * 110, 7 * 110, 12 * 110, 11 * 110, 12 * 110, 11 * 110, 10 * 110};
    ASSERT_EQ(engine->columns().size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(engine->columns()[i].ColWidth, expected[i]) << "column " << i + 1;
}

TEST_F(ProductSummaryLayoutTest, FirstPageTemplateAndHeaderRow)
{
    ASSERT_EQ(target.pages().size(), 2);
    EXPECT_EQ(target.pages()[0].width, 20640);
    EXPECT_EQ(target.pages()[0].height, 16080);
    // Number captions end at their column's right edge: 本数 is two full-width 11-point characters,
    // 440 twips wide, so it starts at 10050 + 770 − 440.
    const QStringList expected = {
        text(8920, 0, 20, u"商品別売上集計"_qs),   // (20640 - 7 × 400) / 2
        text(240, 240, 10, u"22年12月分"_qs),
        text(16800, 120, 9, u"ページ 1"_qs),
        text(16560, 360, 9, u"平成22年12月11日 土曜"_qs),
        // Captions at the table's corner; number captions right-aligned over their columns.
        text(240, 720, 11, u"商品コード"_qs),
        text(2630, 720, 11, u"商品名"_qs),
        text(6890, 720, 11, u"商品名"_qs),
        text(10050 + 770 - 440, 720, 11, u"本数"_qs),
        text(11300 + 1320 - 880, 720, 11, u"平均単価"_qs),
        text(13100 + 1210 - 880, 720, 11, u"販売金額"_qs),
        text(14790 + 1320 - 880, 720, 11, u"仕入単価"_qs),
        text(16590 + 1210 - 880, 720, 11, u"仕入金額"_qs),
        text(18280 + 1100 - 880, 720, 11, u"粗利金額"_qs),
        line(960),   // one pitch under the captions
        // The first product, 100 twips under the rule.
        text(Left[0], 1060, 11, u"0000000001001"_qs),
        text(Left[1], 1060, 11, u"商品1"_qs),
        text(Left[2], 1060, 11, u"品1"_qs),
        text(Left[3], 1060, 11, u"      7"_qs),
        text(Left[4], 1060, 11, u"      121.33"_qs),
        text(Left[5], 1060, 11, u"        847"_qs),
        text(Left[6], 1060, 11, u"       81.25"_qs),
        text(Left[7], 1060, 11, u"        569"_qs),   // 81.25 × 7 = 568.75
        text(Left[8], 1060, 11, u"       278"_qs),    // 847 - 568.75 = 278.25
    };
    EXPECT_EQ(pageLines(0).mid(0, expected.size()), expected);
}

TEST_F(ProductSummaryLayoutTest, RowsFollowAtTheLinePitchAndAMissingProductSaysNoMatch)
{
    const RecordedPage &page = target.pages()[0];
    const RecordedItem *fifth = page.findText(u"0000000001005"_qs);
    ASSERT_TRUE(fifth);
    // Row n sits (n − 1) × 240 below the first row's 1060, which puts the fifth row at 2020.
    EXPECT_EQ(fifth->y, 1060 + 4 * 240);
    const QStringList lines = pageLines(0);
    const qsizetype at = lines.indexOf(text(Left[0], 1060 + 4 * 240, 11, u"0000000001005"_qs));
    EXPECT_EQ(lines.mid(at + 1, 3), (QStringList{text(Left[1], 2020, 11, u"NoMatch"_qs), text(Left[2], 2020, 11, u"NoMatch"_qs),
                                                 text(Left[3], 2020, 11, u"     35"_qs)}));
    // The sixth item after the code is column 7, the purchase price, which is zero for the missing
    // product.
    EXPECT_EQ(lines.at(at + 6), text(Left[6], 2020, 11, u"        0.00"_qs));
    const RecordedItem *fiftieth = page.findText(u"0000000001050"_qs);
    ASSERT_TRUE(fiftieth);
    EXPECT_EQ(fiftieth->y, 1060 + 49 * 240);
    // DTCNT 50 ends page 1 at product 50, so 1051 has to start page 2.
    EXPECT_FALSE(page.findText(u"0000000001051"_qs));
}

TEST_F(ProductSummaryLayoutTest, EachPageEndsWithPageAndRunningTotals)
{
    struct PageEnd
    {
        int page, lastRow;
        Sums pageSums, runningSums;
    };
    const PageEnd ends[] = {{0, 50, sums(1, 50), sums(1, 50)}, {1, 3, sums(51, 53), sums(1, 53)}};
    for (const PageEnd &end : ends) {
        // The closing rule sits one pitch below the last row: 1060 + 50 × 240 = 13060 on page 1,
        // and 1780 on page 2 with its three rows.
        const int rule = 1060 + end.lastRow * 240;
        // The page totals row is 100 below the rule, the running totals one pitch lower, and a
        // last rule comes 220 below those.
        const int pageRow = rule + 100;
        const int runningRow = pageRow + 240;
        const auto totalsRow = [&](int y, const Sums &s) {
            return QStringList{text(Left[3], y, 11, FormatRight(s.quantity, u"###,##0"_qs)),
                               text(Left[5], y, 11, FormatRight(s.sales, u"###,###,##0"_qs)),
                               text(Left[7], y, 11, FormatRight(s.purchase, u"###,###,##0"_qs)),
                               text(Left[8], y, 11, FormatRight(s.profit, u"##,###,##0"_qs))};
        };
        QStringList expected{line(rule), text(240, pageRow, 11, u"頁計："_qs)};
        expected << totalsRow(pageRow, end.pageSums) << text(240, runningRow, 11, u"累計："_qs)
                 << totalsRow(runningRow, end.runningSums) << line(runningRow + 220);
        const QStringList lines = pageLines(end.page);
        EXPECT_EQ(lines.mid(lines.size() - expected.size()), expected) << "page " << end.page + 1;
    }
    // Index 3 is the quantity column, counting from 0: 7 × (1 + … + 53) = 7 × 1431 = 10017.
    EXPECT_EQ(engine->RunningTotal(3), Currency::fromYen(sums(1, 53).quantity));
}

TEST_F(ProductSummaryLayoutTest, SecondPageRunsTheScriptAgainAsPageTwo)
{
    const QStringList lines = pageLines(1);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{text(8920, 0, 20, u"商品別売上集計"_qs), text(240, 240, 10, u"22年12月分"_qs),
                                            text(16800, 120, 9, u"ページ 2"_qs),
                                            text(16560, 360, 9, u"平成22年12月11日 土曜"_qs)}));
    // Four header items and nine captions come before the rule, so it is item 13, just as on page
    // 1.
    EXPECT_EQ(lines.at(13), line(960));
    EXPECT_EQ(lines.at(14), text(Left[0], 1060, 11, u"0000000001051"_qs));
    // Only codes 1051 to 1053 reach page 2.
    EXPECT_EQ(target.pages()[1].texts().filter(u"00000000010"_qs).size(), 3);
}

} // namespace
