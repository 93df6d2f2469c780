/*
 * Runs report engines into a PdfTarget and checks the written PDF with the poppler tools: page
 * count and paper size, extracted text, and dark pixels in a rendered page. The fixture installs
 * the font substitutes before each test and holds a temporary folder and an owner that draws two
 * rules. runList feeds one engine a fixed script and three columns over five in-memory rows. Each
 * test then calls endDocument, or leaves it out on purpose, before inspecting the folder, because
 * the target puts nothing in place until the document ends.
 */
#include "print/PB.h"
#include "print/PdfTarget.h"
#include "print/ReportFonts.h"
#include "print/ReportOwner.h"
#include "print/TableRows.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The PDF file target, checked through the poppler tools (support/PdfText.h):
// pdfinfo for pages and paper, pdftotext for the texts, pdftoppm for what a reader sees.
namespace {

// Draws two rules across the page at Y 936 and 1224 twips; at 20 twips a dot these fall on rows 46
// and 61, where the render test looks for them.
class RulesOwner : public ReportOwner
{
public:
    void BKGRD(ReportTarget &target) override
    {
        target.drawLine(240, 936, 20640, 936);
        target.drawLine(240, 1224, 20640, 1224);
    }
};

class PdfTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before every run so that the report font names resolve the same way while pages are
        // laid out.
        InstallReportFontSubstitutes();
        ASSERT_TRUE(dir.isValid());
    }

    // A three-page list on the office's list paper: title, page label, rules and a table.
    void runList(ReportTarget &target)
    {
        // Codes 1001 to 1005, names 牛乳1 to 牛乳5, and quantities i × 1111, whose sum 1111 × 15 =
        // 16665 is the total the text test finds as 16,665.
        TableRows rows({u"Code"_qs, u"Name"_qs, u"Qty"_qs});
        for (int i = 1; i <= 5; ++i)
            rows.addRow({Value(1000 + i), Value(u"牛乳%1"_qs.arg(i)), Value(i * 1111)});
        PB engine;
        engine.setToday(QDate(2010, 12, 11));
        engine.setReportTarget(&target);
        engine.setReportOwner(&owner);
        engine.setReportSource(&rows);
        engine.ResetReport();
        // A landscape area of 20640 × 16080 twips, a centred 20-point title, a page label near the
        // top right, the owner's rules, and rows from (240, 960) stepped 480 twips apart; with
        // five rows the run fills three pages.
        for (const char16_t *line : {u"<AREA>20640,16080", u"<FONT>ＭＳ 明朝", u"<SIZE>20", u"<CENTER>", u"商品別売上集計",
                                     u"<LEFT>", u"<SIZE>9", u"<LOCATE>16800,120", u"<PAGE>", u"<BKGRD>", u"<SIZE>11",
                                     u"<LOCATE>240,960", u"<DTPOS>", u"<ZOUBUN>480", u"<DTCNT>2"})
            engine.AddScriptLine(QString::fromUtf16(line));
        // code is the template: name and qty copy its kind, width and 240-twip gap, then change
        // what differs; only qty is numeric and summed.
        ColumnDef code;
        code.ColCaption = u"コード"_qs;
        code.ColSource = u"Code"_qs;
        code.ColKind = u"S"_qs;
        code.ColFormat = u"6"_qs;
        code.ColGap = 240;
        ColumnDef name = code;
        name.ColCaption = u"商品名"_qs;
        name.ColSource = u"Name"_qs;
        name.ColFormat = u"20"_qs;
        ColumnDef qty = code;
        qty.ColCaption = u"本数"_qs;
        qty.ColSource = u"Qty"_qs;
        qty.ColKind = u"N"_qs;
        qty.ColFormat = u"###,##0"_qs;
        qty.ColSummed = true;
        engine.AddColumn(code);
        engine.AddColumn(name);
        engine.AddColumn(qty);
        engine.RunReport();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RulesOwner owner;
};

TEST_F(PdfTargetTest, AllPagesOfARunGoIntoOneFileOnTheListPaper)
{
    const QString file = path(u"list.pdf"_qs);
    PdfTarget target(file, u"商品別売上集計"_qs);
    runList(target);
    EXPECT_FALSE(QFile::exists(file));   // nothing in place before the document ends
    ASSERT_TRUE(target.endDocument()) << target.errorString().toStdString();
    EXPECT_EQ(target.pageCount(), 3);

    const QString info = RunPdfTool(u"pdfinfo"_qs, {file});
    EXPECT_EQ(PdfInfoField(info, u"Pages"_qs), u"3"_qs);
    EXPECT_EQ(PdfInfoField(info, u"Page size"_qs), u"1032 x 804 pts"_qs);   // 20640 × 16080 twips, landscape

    const QString text = RunPdfTool(u"pdftotext"_qs, {u"-layout"_qs, file, u"-"_qs});
    // Searched across all pages: the title, the third page's label, the last row, the page-total
    // caption and the quantity sum.
    for (const QString &expected : {u"商品別売上集計"_qs, u"ページ 3"_qs, u"牛乳5"_qs, u"頁計："_qs, u"16,665"_qs})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in:\n" << text.toStdString();
}

TEST_F(PdfTargetTest, RenderedPageShowsTextAndRulesWhereTheyWerePlaced)
{
    const QString file = path(u"list.pdf"_qs);
    PdfTarget target(file);
    runList(target);
    ASSERT_TRUE(target.endDocument());
    // 72 dots to the inch: one dot is 20 twips.
    RunPdfTool(u"pdftoppm"_qs, {u"-r"_qs, u"72"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, u"-png"_qs, file, path(u"page"_qs)});
    const QStringList images = QDir(dir.path()).entryList({u"page*.png"_qs});
    ASSERT_EQ(images.size(), 1);
    const QImage page(path(images.front()));
    // 1032 × 804 dots is 20640 × 16080 twips at 20 twips a dot, so the page is exactly the area
    // the script set.
    ASSERT_EQ(page.size(), QSize(1032, 804));

    // Counts pixels darker than mid-grey. QRect's bottom and right are inclusive, so a rectangle
    // 140 wide covers 140 columns.
    const auto darkIn = [&](const QRect &area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    // The 20-point title, centred: 7 characters of 400 twips from X = 8920.
    EXPECT_GT(darkIn(QRect(446, 0, 140, 20)), 100);
    // Blank to the left of the title, which shows it is centred rather than placed at the left
    // margin.
    EXPECT_EQ(darkIn(QRect(300, 0, 140, 20)), 0);
    // The owner's rules at Y = 936 and 1224 twips run from X = 240 to the page edge.
    EXPECT_GT(darkIn(QRect(12, 46, 1000, 2)), 900);
    EXPECT_GT(darkIn(QRect(12, 60, 1000, 2)), 900);
    // The first row ("1001", 11 points) at (240, 960 + 480 + 100) twips.
    EXPECT_GT(darkIn(QRect(12, 77, 22, 11)), 10);
    // Nothing below the totals of page 1.
    EXPECT_EQ(darkIn(QRect(0, 300, 1032, 504)), 0);
}

TEST_F(PdfTargetTest, SeveralRunsOfOnePageEachMakeOneDocument)
{
    const QString file = path(u"invoices.pdf"_qs);
    PdfTarget target(file);
    // Each customer gets its own engine and run on the same target, which keeps collecting pages
    // until endDocument, so two one-page runs make one two-page file.
    for (int customer = 1; customer <= 2; ++customer) {
        PB engine;
        engine.setReportTarget(&target);
        engine.ResetReport();
        engine.AddScriptLine(u"<AREA>11906,16838"_qs);   // a portrait page
        engine.AddScriptLine(u"<FREE>1000,1000,請求書 %1"_qs.arg(customer));
        engine.RunReport();
    }
    ASSERT_TRUE(target.endDocument());
    EXPECT_EQ(target.pageCount(), 2);
    const QString info = RunPdfTool(u"pdfinfo"_qs, {file});
    EXPECT_EQ(PdfInfoField(info, u"Pages"_qs), u"2"_qs);
    // 11906 × 16838 twips at 20 twips a point gives 595 × 842 points, A4 portrait; startsWith
    // allows pdfinfo to add a paper name after the size.
    EXPECT_TRUE(PdfInfoField(info, u"Page size"_qs).startsWith(u"595 x 842 pts"_qs)) << info.toStdString();
}

TEST_F(PdfTargetTest, UnfinishedDocumentLeavesAnEarlierFileAsItWas)
{
    const QString file = path(u"keep.pdf"_qs);
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    {
        PdfTarget target(file);
        runList(target);
        // destroyed without endDocument: a run that was broken off
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // no temporary file left behind
}

TEST_F(PdfTargetTest, UnwritableFolderIsReportedNotIgnored)
{
    // The missing folders are not created: endDocument fails and the error text names the file.
    const QString file = path(u"no/such/folder/list.pdf"_qs);
    PdfTarget target(file);
    runList(target);
    EXPECT_FALSE(target.endDocument());
    EXPECT_TRUE(target.errorString().contains(file)) << target.errorString().toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
