#include "reports/PlainInvoice.h"

#include "framework/NumberPictures.h"
#include "reports/InvoicePrinting.h"
#include "print/PdfTarget.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "support/BillingRows.h"
#include "support/InvoiceRows.h"
#include "support/PdfText.h"
#include "support/TempStore.h"

#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

using namespace BillingRows;
using InvoiceRows::addLedgerMonth;
using InvoiceRows::deliver;

namespace {

constexpr int A4Width = 11906;
constexpr int A4Height = 16838;

QString productCode(int n)
{
    return QStringLiteral("%1").arg(n, 13, 10, QChar(u'0'));
}

// The texts of a page that stand on one line (the same Y), left to right.
QStringList lineAt(const RecordedPage &page, int y)
{
    QList<RecordedItem> items;
    for (const RecordedItem &i : page.items)
        if (i.kind == RecordedItem::Kind::Text && i.y == y)
            items << i;
    std::sort(items.begin(), items.end(), [](const RecordedItem &a, const RecordedItem &b) { return a.x < b.x; });
    QStringList texts;
    for (const RecordedItem &i : items)
        texts << i.text;
    return texts;
}

int countOf(const QList<RecordedPage> &pages, const QString &text)
{
    int n = 0;
    for (const RecordedPage &p : pages)
        for (const RecordedItem &i : p.items)
            n += i.text == text;
    return n;
}

class PlainInvoiceTest : public ::testing::Test
{
protected:
    PlainInvoiceTest() { InstallReportFontSubstitutes(); }

    Database &db() { return store.db(); }

    QList<RecordedPage> print(int customer, int month, int closingDay)
    {
        RecordingTarget target;
        InvoicePrinter printer(store.ctx, target, month, closingDay, InvoiceLayout::Plain);
        printer.Publish(customer);
        return target.pages();
    }

    TempStore store;
    QTemporaryDir dir;
};

// A registered dealer and a household of district 3 with seven products in June 2010, five at
// the reduced rate and two at the standard rate, taxed per invoice and cut off. Worked by hand:
//   reduced  牛乳 3 × 180 = 540, 低脂肪乳 2 × 170 = 340, ヨーグルト 2 × 120 = 240,
//            コーヒー牛乳 1 × 150 = 150, のむヨーグルト 3 × 200 = 600: 1,870, 8 % = 149.6 -> 149
//   standard 洗剤 1 × 567, 保冷袋 1 × 300: 867, 10 % = 86.7 -> 86
//   sales 2,737, tax 235; May billed 1,000 + 3,000 + 240 = 4,240, paid 4,000, so 240 carried
//   over and 240 + 2,737 + 235 = 3,212 billed.
TEST_F(PlainInvoiceTest, SevenProductsOfBothRatesForARegisteredDealer)
{
    const struct
    {
        const char16_t *name;
        int price;
        int rate;
        QList<QPair<int, int>> deliveries; // (day of June, quantity)
    } products[] = {
        {u"牛乳", 180, 8, {{1, 1}, {2, 1}, {3, 1}}},
        {u"低脂肪乳", 170, 8, {{15, 2}}},
        {u"ヨーグルト", 120, 8, {{16, 1}, {30, 1}}},
        {u"コーヒー牛乳", 150, 8, {{10, 1}}},
        {u"のむヨーグルト", 200, 8, {{20, 3}}},
        {u"洗剤", 567, 10, {{5, 1}}},
        {u"保冷袋", 300, 10, {{25, 1}}},
    };
    addCustomer(db(), {.code = 1, .closingDay = 31, .taxNotice = 1, .fractionUnit = 1, .rounding = 1});
    db().execute(u"UPDATE Tor SET CkuCode = 3, Yubin = '123-4567', Addr1 = ?, Addr2 = ? WHERE Code = 1"_qs,
                 {u"東京都中野区本町1-2-3"_qs, u"みどりマンション101"_qs});
    db().execute(u"UPDATE Com SET Kaisya = ?, Tenmei = ' ', Yubin = '164-0001', Addr1 = ?, Addr2 = ' ', "
                 "Tel = '03-1234-5678', TorokuNo = 'T1234567890123', Bank1 = ?, Mise1 = ?, shurui1 = 1, "
                 "koza1 = '1234567', Bank2 = ' ', Bank3 = ?, Mise3 = ?, shurui3 = 2, koza3 = '7654321', Bank4 = ' '"_qs,
                 {u"みどり牛乳"_qs, u"東京都中野区中央5-6-7"_qs, u"みどり銀行"_qs, u"中野支店"_qs,
                  u"ゆうちょ銀行"_qs, u"〇一八店"_qs});
    int dno = 1;
    int n = 1;
    for (const auto &p : products) {
        addProduct(db(), productCode(n), QString::fromUtf16(p.name), yen(p.price));
        for (const auto &[day, quantity] : p.deliveries)
            deliver(db(), dno++, 1, 6, QDate(2010, 6, day), productCode(n), quantity, yen(p.price));
        db().execute(u"UPDATE Dud SET Zeiritu = ? WHERE HinCode = ?"_qs, {yen(p.rate), productCode(n)});
        ++n;
    }
    addLedgerMonth(db(), 1, 5, {.Zenkaigaku = yen(1000), .Gaku = yen(3000), .Zeigaku = yen(240),
                                .NTotal = yen(4000), .Genkin = yen(4000)});

    const QList<RecordedPage> pages = print(1, 6, 31);
    ASSERT_EQ(pages.size(), 1);
    const RecordedPage &page = pages[0];
    EXPECT_EQ(page.width, A4Width);
    EXPECT_EQ(page.height, A4Height);
    for (const RecordedItem &i : page.items) {
        const bool line = i.kind == RecordedItem::Kind::Line;
        EXPECT_GE(line ? std::min(i.x, i.x2) : i.x, 720) << qPrintable(i.text);
        EXPECT_LE(line ? std::max(i.x, i.x2) : i.x, A4Width - 720) << qPrintable(i.text);
    }

    // The figures under their captions, as one line each.
    const RecordedItem *caption = page.findText(u"前回ご請求額"_qs);
    const RecordedItem *previous = page.findText(u"4,240"_qs);
    ASSERT_TRUE(caption && previous);
    EXPECT_EQ(lineAt(page, caption->y), (QStringList{u"前回ご請求額"_qs, u"ご入金額"_qs, u"繰越額"_qs,
                                                     u"今回お買上額"_qs, u"消費税額"_qs, u"今回ご請求額"_qs}));
    EXPECT_EQ(lineAt(page, previous->y),
              (QStringList{u"4,240"_qs, u"4,000"_qs, u"240"_qs, u"2,737"_qs, u"235"_qs, u"3,212"_qs}));
    const RecordedItem *standard = page.findText(u"10%対象"_qs);
    const RecordedItem *reduced = page.findText(u"8%対象"_qs);
    ASSERT_TRUE(standard && reduced);
    EXPECT_EQ(lineAt(page, standard->y), (QStringList{u"10%対象"_qs, u"867"_qs, u"消費税"_qs, u"86"_qs,
                                                      u"※は軽減税率対象"_qs}));
    EXPECT_EQ(lineAt(page, reduced->y), (QStringList{u"8%対象"_qs, u"1,870"_qs, u"消費税"_qs, u"149"_qs}));

    // The day table: the period's day numbers and weekdays in two bands, 1-16 and 17-30.
    const RecordedItem *first = page.findText(u"1"_qs);
    ASSERT_TRUE(first);
    QStringList band1, band2;
    for (int d = 1; d <= 16; ++d)
        band1 << QString::number(d);
    for (int d = 17; d <= 30; ++d)
        band2 << QString::number(d);
    EXPECT_EQ(lineAt(page, first->y), band1);
    const QStringList weekdays = lineAt(page, first->y + 225);
    EXPECT_EQ(weekdays.join(QString()), u"火水木金土日月火水木金土日月火水"_qs);
    EXPECT_EQ(lineAt(page, first->y + 450), band2);
    EXPECT_EQ(lineAt(page, first->y + 675).join(QString()), u"木金土日月火水木金土日月火水"_qs);

    // Each product: mark, name and its days 1-16 above; days 17-30, quantity, price, amount below.
    const auto rowOf = [&](const char16_t *name) {
        const RecordedItem *item = page.findText(QString::fromUtf16(name));
        return item ? lineAt(page, item->y) + QStringList{u"|"_qs} + lineAt(page, item->y + 240) : QStringList();
    };
    EXPECT_EQ(rowOf(u"牛乳"), (QStringList{u"※"_qs, u"牛乳"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"|"_qs, u"3"_qs, u"180"_qs,
                                           u"540"_qs}));
    EXPECT_EQ(rowOf(u"ヨーグルト"), (QStringList{u"※"_qs, u"ヨーグルト"_qs, u"1"_qs, u"|"_qs, u"1"_qs, u"2"_qs,
                                                 u"120"_qs, u"240"_qs}));
    EXPECT_EQ(rowOf(u"のむヨーグルト"), (QStringList{u"※"_qs, u"のむヨーグルト"_qs, u"|"_qs, u"3"_qs, u"3"_qs,
                                                     u"200"_qs, u"600"_qs}));
    EXPECT_EQ(rowOf(u"洗剤"), (QStringList{u"洗剤"_qs, u"1"_qs, u"|"_qs, u"1"_qs, u"567"_qs, u"567"_qs}));
    EXPECT_EQ(rowOf(u"保冷袋"), (QStringList{u"保冷袋"_qs, u"|"_qs, u"1"_qs, u"1"_qs, u"300"_qs, u"300"_qs}));
    // ヨーグルト's first delivery (the 16th) stands in the 16th column, the last of the upper band.
    const RecordedItem *sixteenth = nullptr;
    for (const RecordedItem &i : page.items)
        if (i.text == u"16"_qs)
            sixteenth = &i;
    const RecordedItem *yoghurt = page.findText(u"ヨーグルト"_qs);
    ASSERT_TRUE(sixteenth && yoghurt);
    const auto yoghurtDay = std::find_if(page.items.begin(), page.items.end(), [&](const RecordedItem &i) {
        return i.y == yoghurt->y && i.text == u"1"_qs;
    });
    ASSERT_NE(yoghurtDay, page.items.end());
    EXPECT_EQ(yoghurtDay->x + 90, sixteenth->x + 180); // both end at the column's right edge

    // The stub below the tear-off line bills what the totals bill.
    const RecordedItem *stub = page.findText(u"3,212円"_qs);
    const RecordedItem *tear = page.findText(u"きりとり線"_qs);
    ASSERT_TRUE(stub && tear);
    EXPECT_GT(stub->y, tear->y);
    EXPECT_EQ(countOf(pages, u"お客様番号 03-000001"_qs), 2); // heading and stub
    EXPECT_EQ(countOf(pages, u"2010年6月分"_qs), 1);

    // What a reader of the PDF finds: every caption, the parties, the dates, the figures (the
    // reader gives the ideographic blank before 様 and the wave dash of the period otherwise).
    const QString file = dir.filePath(u"plain.pdf"_qs);
    PdfTarget pdf(file, u"請求書"_qs);
    InvoicePrinter printer(store.ctx, pdf, 6, 31, InvoiceLayout::Plain);
    ASSERT_EQ(printer.Publish(1), 1);
    ASSERT_TRUE(pdf.endDocument()) << pdf.errorString().toStdString();
    const QString text = PdfText(file);
    for (const char16_t *expected :
         {u"請求書", u"〒123-4567", u"東京都中野区本町1-2-3", u"みどりマンション101", u"山田商店", u"みどり牛乳",
          u"〒164-0001", u"東京都中野区中央5-6-7", u"TEL 03-1234-5678", u"登録番号 T1234567890123",
          u"請求日 2010年6月30日", u"ご請求期間 2010年6月1日", u"前回ご請求額", u"ご入金額", u"繰越額",
          u"今回お買上額", u"消費税額", u"今回ご請求額", u"10%対象", u"8%対象", u"※は軽減税率対象", u"商品名", u"数量",
          u"単価", u"金額", u"お振込先", u"みどり銀行 中野支店 普通 1234567", u"ゆうちょ銀行 〇一八店 当座 7654321",
          u"きりとり線", u"2010年6月分", u"3,212円", u"4,240", u"2,737", u"1,870", u"コーヒー牛乳"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected))) << QString::fromUtf16(expected).toStdString()
                                                                 << " not in:\n" << text.toStdString();
}

// More products than a page holds: further pages under the same heading, numbered, every
// product printed once; totals, bank accounts and the stub on the first page only. An
// unregistered dealer with one rate shows no lines by rate and no registration number.
TEST_F(PlainInvoiceTest, ContinuationPagesAreNumberedAndDropNothing)
{
    addCustomer(db(), {.code = 7, .closingDay = 20, .taxNotice = 3});
    const int products = 2 * PlainInvoiceRowsPerPage(0) + 3;
    for (int p = 1; p <= products; ++p) {
        addProduct(db(), productCode(p), u"商品"_qs + QString::number(p), yen(100));
        deliver(db(), p, 7, 6, QDate(2010, 6, 1 + p % 20), productCode(p), 1, yen(100));
    }

    const QList<RecordedPage> pages = print(7, 6, 20);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 1; p <= products; ++p)
        EXPECT_EQ(countOf(pages, u"商品"_qs + QString::number(p)), 1) << p;
    EXPECT_TRUE(pages[0].findText(u"1/3枚"_qs));
    EXPECT_TRUE(pages[1].findText(u"続き 2/3枚"_qs));
    EXPECT_TRUE(pages[2].findText(u"続き 3/3枚"_qs));
    const QString sales = FormatPicture(Currency::fromYen(100 * products), u"#,##0"_qs);
    EXPECT_EQ(countOf(pages, u"今回ご請求額"_qs), 2); // totals and stub of the first page
    EXPECT_TRUE(pages[0].findText(sales + u"円"_qs));
    for (int p : {1, 2}) {
        EXPECT_TRUE(pages[p].findText(u"請求書"_qs));
        EXPECT_TRUE(pages[p].findText(u"山田商店　様"_qs));
        EXPECT_TRUE(pages[p].findText(u"（合計は1枚目）"_qs));
        EXPECT_FALSE(pages[p].findText(u"きりとり線"_qs));
        EXPECT_TRUE(pages[p].findText(u"21"_qs)); // the period 21 May - 20 June, on every page
    }
    for (const RecordedPage &p : pages)
        for (const RecordedItem &i : p.items)
            EXPECT_FALSE(i.text.startsWith(u"登録番号"_qs) || i.text.endsWith(u"%対象"_qs)) << qPrintable(i.text);
}

// The office's choice of paper (system setting 22) and a run's own choice over it.
TEST_F(PlainInvoiceTest, TheSettingChoosesThePaperAndARunMayChooseOtherwise)
{
    const struct
    {
        QString contents;
        InvoiceLayout layout;
    } cases[] = {
        {QString(), InvoiceLayout::Form},          {u"専用用紙"_qs, InvoiceLayout::Form},
        {u"白紙A4"_qs, InvoiceLayout::Plain},       {u" 白紙Ａ４ "_qs, InvoiceLayout::Plain},
        {u"A4"_qs, InvoiceLayout::Form},
    };
    EXPECT_EQ(ReadInvoiceLayout(db()), InvoiceLayout::Form); // no row
    for (const auto &c : cases) {
        db().execute(u"DELETE FROM zSysFunc WHERE Code = 22"_qs);
        db().execute(u"INSERT INTO zSysFunc (Code, contents) VALUES (22, ?)"_qs, {c.contents});
        EXPECT_EQ(ReadInvoiceLayout(db()), c.layout) << c.contents.toStdString();
    }

    addCustomer(db(), {.code = 1, .closingDay = 20});
    addProduct(db(), productCode(1), u"牛乳"_qs, yen(180));
    deliver(db(), 1, 1, 6, QDate(2010, 6, 1), productCode(1), 1, yen(180));
    addLedgerMonth(db(), 1, 6, {});
    const auto pageWidth = [&](std::optional<InvoiceLayout> layout) {
        RecordingTarget target;
        EXPECT_EQ(PrintInvoices(store.ctx, {6, 20, 0, 0, 0, 0}, target, {}, layout).printed, 1);
        return target.pages().isEmpty() ? 0 : target.pages().front().width;
    };
    db().execute(u"UPDATE zSysFunc SET contents = '白紙A4' WHERE Code = 22"_qs);
    EXPECT_EQ(pageWidth(std::nullopt), A4Width);
    EXPECT_EQ(pageWidth(InvoiceLayout::Form), 17280);
    db().execute(u"UPDATE zSysFunc SET contents = '専用用紙' WHERE Code = 22"_qs);
    EXPECT_EQ(pageWidth(std::nullopt), 17280);
    EXPECT_EQ(pageWidth(InvoiceLayout::Plain), A4Width);
}

} // namespace
