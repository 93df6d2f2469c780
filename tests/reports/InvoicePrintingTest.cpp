#include "reports/InvoicePrinting.h"

#include "billing/LedgerRun.h"
#include "print/PB.h"
#include "print/RecordingTarget.h"
#include "support/BillingRows.h"
#include "support/GoldenFile.h"
#include "support/InvoiceRows.h"
#include "support/TempStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace BillingRows;
using InvoiceRows::addLedgerMonth;
using InvoiceRows::deliver;

namespace {

const QString milk = u"0000000000001"_qs;

class InvoicePrintingTest : public ::testing::Test
{
protected:
    InvoicePrintingTest() { addProduct(db(), milk, u"牛乳"_qs, yen(180)); }

    Database &db() { return store.db(); }

    // One delivery a day over the customer's whole period of billing month `month`.
    void deliverEveryDay(int customer, int month, int closingDay, const QString &product = milk, int firstDno = 1)
    {
        const BillingPeriod p(store.ctx.settings, month, closingDay);
        for (int d = 0; d < p.days(); ++d)
            deliver(db(), firstDno + d, customer, month, p.date(d), product, 1, yen(180));
    }

    QList<RecordedPage> print(int customer, int month, int closingDay)
    {
        RecordingTarget target;
        InvoicePrinter printer(store.ctx, target, month, closingDay);
        printer.Publish(customer);
        return target.pages();
    }

    static QList<const RecordedItem *> itemsAt(const RecordedPage &page, int y)
    {
        QList<const RecordedItem *> items;
        for (const RecordedItem &i : page.items)
            if (i.y == y)
                items << &i;
        return items;
    }

    TempStore store;
};

// The worked example of the office's invoice: month-end customer 123 of district 3, April
// 2010, one product every day at 180 yen, no tax, 5,400 brought forward and paid.
TEST_F(InvoicePrintingTest, WorkedExampleAsRecordedPlacements)
{
    addCustomer(db(), {.code = 123, .closingDay = 31, .taxNotice = 3, .name = u"北山牧場直売所"_qs});
    db().execute(u"UPDATE Tor SET CkuCode = 3 WHERE Code = 123"_qs);
    addLedgerMonth(db(), 123, 0, {.Zenkaigaku = yen(5400), .NTotal = yen(5400), .Genkin = yen(5400)});
    deliverEveryDay(123, 4, 31);

    const QList<RecordedPage> pages = print(123, 4, 31);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(MatchesGoldenFile(RecordingTarget::dump(pages),
                                  QStringLiteral(RONDO_TEST_DATA "/invoices/worked-example.txt")));

    // The points the office checks on paper, 720 twips left of the script's X.
    const RecordedPage &page = pages[0];
    const RecordedItem *year = page.findText(u"2010"_qs);
    ASSERT_TRUE(year);
    EXPECT_EQ(year->x, 7680 - 720);
    EXPECT_EQ(year->y, 1);
    EXPECT_EQ(year->fontSize, 13);
    EXPECT_TRUE(page.findText(u" 4"_qs));
    const RecordedItem *code = page.findText(u"03-000123"_qs);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->fontSize, 11);
    const RecordedItem *total = page.findText(u" 30"_qs);
    ASSERT_TRUE(total);
    EXPECT_EQ(QPoint(total->x, total->y), QPoint(10728 - 720, 3360));
    EXPECT_EQ(page.findText(u"   180"_qs)->x, 11160 - 720);
    int billedTimes = 0;
    for (const RecordedItem &i : page.items)
        billedTimes += i.text == u"      5,400"_qs;
    EXPECT_EQ(billedTimes, 7); // the row amount, four figures of the totals line, the two stubs
    const QList<const RecordedItem *> totals = itemsAt(page, 5400);
    QStringList totalTexts;
    for (const RecordedItem *i : totals)
        totalTexts << i->text.trimmed();
    EXPECT_EQ(totalTexts, (QStringList{u"5,400"_qs, u"5,400"_qs, u"0"_qs, u"5,400"_qs, u"0"_qs, u"5,400"_qs}));
    EXPECT_EQ(page.width, 17280);
    EXPECT_EQ(page.height, 6720);
}

TEST_F(InvoicePrintingTest, PaperHeightComesFromSetting21)
{
    addCustomer(db(), {.code = 1, .closingDay = 31});
    deliver(db(), 1, 1, 4, QDate(2010, 4, 2), milk, 1, yen(180));
    db().execute(u"UPDATE zSysFunc SET contents = '7200' WHERE Code = 21"_qs);
    EXPECT_EQ(print(1, 4, 31).at(0).height, 7200);
    db().execute(u"DELETE FROM zSysFunc WHERE Code = 21"_qs);
    EXPECT_EQ(print(1, 4, 31).at(0).height, 6720);
}

TEST_F(InvoicePrintingTest, TwentyEightDaysFillFifteenAboveAndThirteenBelow)
{
    addCustomer(db(), {.code = 1, .closingDay = 31});
    addLedgerMonth(db(), 1, 2, {});
    deliverEveryDay(1, 2, 31); // February 2011
    const QList<RecordedPage> pages = print(1, 2, 31);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(itemsAt(pages[0], 1680).size(), 15 + 1); // quantities and the product name
    EXPECT_EQ(itemsAt(pages[0], 3360).size(), 13 + 3); // quantities, total, price, amount
    EXPECT_EQ(itemsAt(pages[0], 1440).size(), 15);
    EXPECT_EQ(itemsAt(pages[0], 3120).size(), 13);
    EXPECT_EQ(itemsAt(pages[0], 1440).first()->text, u"火"_qs); // 1 February 2011
}

TEST_F(InvoicePrintingTest, EraYearRightAlignedAndTheNameCutOnTheStubs)
{
    store.ctx.settings.EraDisplay = 1;
    addCustomer(db(), {.code = 1, .closingDay = 31, .name = u"ながいなまえのおみせです"_qs});
    deliver(db(), 1, 1, 6, QDate(2010, 6, 3), milk, 1, yen(180));
    const QList<RecordedPage> pages = print(1, 6, 31);
    ASSERT_EQ(pages.size(), 1);
    const RecordedPage &page = pages[0];
    ASSERT_TRUE(page.findText(u"  22"_qs));
    EXPECT_EQ(page.findText(u"  22"_qs)->x, 7680 - 720);
    EXPECT_TRUE(page.findText(u"  22年"_qs));
    EXPECT_TRUE(page.findText(u" 6月分"_qs));
    const RecordedItem *whole = page.findText(u"ながいなまえのおみせです"_qs);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->x, 6120 - 720);
    int stubs = 0;
    for (const RecordedItem &i : page.items)
        stubs += i.text == u"ながいなまえのお"_qs;
    EXPECT_EQ(stubs, 2);
}

TEST_F(InvoicePrintingTest, ASixthProductGoesOnAFurtherPageNeverDropped)
{
    addCustomer(db(), {.code = 1, .closingDay = 31});
    for (int p = 2; p <= 6; ++p)
        addProduct(db(), u"000000000000"_qs + QString::number(p), u"商品"_qs + QString::number(p), yen(100));
    for (int p = 1; p <= 6; ++p)
        deliver(db(), 1, 1, 4, QDate(2010, 4, 2), u"000000000000"_qs + QString::number(p), p, yen(p == 1 ? 180 : 100));
    const QList<RecordedPage> pages = print(1, 4, 31);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].findText(u"商品5"_qs));
    EXPECT_FALSE(pages[0].findText(u"商品6"_qs));
    const RecordedItem *sixth = pages[1].findText(u"商品6"_qs);
    ASSERT_TRUE(sixth);
    EXPECT_EQ(sixth->y, 1680); // first row of the continuation page
    EXPECT_TRUE(pages[1].findText(u"山田商店"_qs));  // under the same heading
    // Each page says which it is, the continuation that it goes on, right of the heading.
    const RecordedItem *firstMark = pages[0].findText(u"1/2枚"_qs);
    const RecordedItem *secondMark = pages[1].findText(u"続き 2/2枚"_qs);
    ASSERT_TRUE(firstMark && secondMark);
    EXPECT_EQ(firstMark->y, 1);
    EXPECT_EQ(secondMark->x, firstMark->x);
    // Totals and stubs on the first page only; the continuation's totals line says so.
    const QList<const RecordedItem *> totals = itemsAt(pages[1], 5400);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals[0]->text, u"（合計は1枚目）"_qs);
    EXPECT_TRUE(itemsAt(pages[1], 2280).isEmpty());
    // The first page's sales hold all six products: 180 × 1 + 100 × (2 + ... + 6).
    EXPECT_TRUE(pages[0].findText(u"      2,180"_qs));
}

// Milk at the reduced rate (2 × 617) and detergent at the standard rate (567), per invoice, cut
// off: the invoice keeps every placement of the form and adds the dealer, its registration
// number, one line per rate and the reduced-rate mark in the form's free space.
TEST_F(InvoicePrintingTest, AMixedMonthShowsTheAmountAndTaxOfEachRate)
{
    const QString detergent = u"0000000000002"_qs;
    addProduct(db(), detergent, u"洗剤"_qs, yen(567));
    addCustomer(db(), {.code = 1, .closingDay = 31, .taxNotice = 1, .fractionUnit = 1, .rounding = 1});
    db().execute(u"UPDATE Hin SET Teika = ? WHERE Code = ?"_qs, {yen(617), milk});
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), milk, 1, yen(617));
    deliver(db(), 2, 1, 4, QDate(2010, 4, 2), milk, 1, yen(617));
    deliver(db(), 2, 1, 4, QDate(2010, 4, 2), detergent, 1, yen(567));
    const QList<RecordedPage> plain = print(1, 4, 31); // one rate (Zeiritu unset), no number

    db().execute(u"UPDATE Dud SET Zeiritu = ? WHERE HinCode = ?"_qs, {yen(8), milk});
    db().execute(u"UPDATE Dud SET Zeiritu = ? WHERE HinCode = ?"_qs, {yen(10), detergent});
    db().execute(u"UPDATE Com SET Kaisya = ?, TorokuNo = 'T1234567890123'"_qs, {u"みどり牛乳"_qs});
    const QList<RecordedPage> pages = print(1, 4, 31);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(plain.size(), 1);
    const RecordedPage &page = pages[0];

    // Everything of the plain invoice stands where it stood, in its font; only the tax (98 + 56
    // instead of 180 on the sum) and so the amount billed read otherwise.
    QList<RecordedItem> added = page.items;
    QStringList changed;
    for (const RecordedItem &i : plain[0].items) {
        const auto same = std::find_if(added.begin(), added.end(), [&i](const RecordedItem &n) {
            return n.x == i.x && n.y == i.y && n.fontName == i.fontName && n.fontSize == i.fontSize;
        });
        ASSERT_NE(same, added.end()) << qPrintable(i.text) << " at " << i.x << "," << i.y;
        if (same->text != i.text)
            changed << i.text + u" -> "_qs + same->text;
        added.erase(same);
    }
    EXPECT_EQ(changed, (QStringList{u"    180 ->     154"_qs, u"      1,981 ->       1,955"_qs,
                                    u"      1,981 ->       1,955"_qs, u"      1,981 ->       1,955"_qs}));
    QStringList addedTexts;
    for (const RecordedItem &i : added)
        addedTexts << QStringLiteral("%1,%2:%3").arg(i.x + 720).arg(i.y).arg(i.text);
    EXPECT_EQ(addedTexts, (QStringList{
                              u"5904,1680:※"_qs,
                              u"12240,480:みどり牛乳"_qs,
                              u"12240,720:登録番号 T1234567890123"_qs,
                              u"6120,5760:10%対象"_qs,
                              u"7320,5760:        567"_qs,
                              u"8736,5760:消費税"_qs,
                              u"9672,5760:         56"_qs,
                              u"6120,6000:8%対象"_qs,
                              u"7320,6000:      1,234"_qs,
                              u"8736,6000:消費税"_qs,
                              u"9672,6000:         98"_qs,
                              u"11040,5760:※は軽減税率対象"_qs,
                          }));
}

class InvoiceSelectionTest : public InvoicePrintingTest
{
protected:
    // Customers (code, district, class): 100 (1, 1), 150 (2, 1), 180 (2, 2), 210 (1, 1),
    // 120 (3, 1) with closing day 20 and 130 (1, 1) with closing day 31. Each has a slip line
    // and its ledger in month 6.
    InvoiceSelectionTest()
    {
        const struct
        {
            int code, district, cls, sime;
        } customers[] = {{100, 1, 1, 20}, {150, 2, 1, 20}, {180, 2, 2, 20}, {210, 1, 1, 20}, {120, 3, 1, 20},
                         {130, 1, 1, 31}};
        int dno = 1;
        for (const auto &c : customers) {
            addCustomer(db(), {.code = c.code, .closingDay = c.sime, .classCode = c.cls});
            db().execute(u"UPDATE Tor SET CkuCode = ?, Seikyu = ? WHERE Code = ?"_qs, {c.district, c.code, c.code});
            deliver(db(), dno++, c.code, 6, QDate(2010, 6, 10), milk, 1, yen(180));
        }
        ActionAfterWork(store.ctx);
    }

    std::vector<int> select(int dFrom, int dTo, int cFrom, int cTo)
    {
        return SelectInvoiceCustomers(store.ctx, {6, 20, dFrom, dTo, cFrom, cTo});
    }
};

TEST_F(InvoiceSelectionTest, RangesPickTheCustomersInPrintingOrder)
{
    EXPECT_EQ(select(0, 0, 0, 0), (std::vector<int>{100, 210, 150, 120}));      // class 1, by district
    EXPECT_EQ(select(2, 3, 0, 0), (std::vector<int>{150, 180, 120}));          // any class
    EXPECT_EQ(select(0, 0, 100, 200), (std::vector<int>{100, 120, 150}));      // class 1, by code
    EXPECT_EQ(select(1, 2, 120, 200), (std::vector<int>{150, 180}));           // both, through Temp
    EXPECT_EQ(select(1, 0, 0, 0), (std::vector<int>{}));                       // upper bound 0: none
}

// Both ranges go through the connection's own work table: a read-only store selects the
// same customers, and the store's Temp stays empty.
TEST_F(InvoiceSelectionTest, BothRangesOnAReadOnlyStoreLeaveNoWorkRows)
{
    RONDO_STORE_FILES_ONLY();
    store.db().open(store.databasePath(), Database::OpenMode::ReadOnly);
    EXPECT_EQ(select(1, 2, 120, 200), (std::vector<int>{150, 180}));
    EXPECT_EQ(select(2, 3, 100, 200), (std::vector<int>{150, 180, 120}));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM main.Temp"_qs).toInt(), 0);
}

// The one check of a print request, which the invoice screen and rondo-batch both use: each
// refusal names its entry, and the printing refuses it too.
TEST_F(InvoiceSelectionTest, RequestsThatCannotBePrintedAreRefusedByTheOneCheck)
{
    const struct
    {
        InvoiceSelection selection;
        RequestProblem::Field field;
        const char16_t *message;
    } bad[] = {
        {{0, 20, 0, 0, 0, 0}, RequestProblem::Month, u"月度は 1 から 12 までの数字で入れて下さい。"},
        {{6, 0, 0, 0, 0, 0}, RequestProblem::ClosingDay, u"締日は 1 から 31 までの数字で入れて下さい。"},
        {{6, 32, 0, 0, 0, 0}, RequestProblem::ClosingDay, u"締日は 1 から 31 までの数字で入れて下さい。"},
        {{6, 20, 3, 1, 0, 0}, RequestProblem::District,
         u"地区の範囲は 始め ≦ 終わり で入れて下さい。(始めが 0 ですべての地区)"},
        {{6, 20, 0, 0, 200, 100}, RequestProblem::Customer,
         u"得意先の範囲は 始め ≦ 終わり で入れて下さい。(始めが 0 ですべての得意先)"},
        {{6, 20, 0, 0, -1, 5}, RequestProblem::Customer,
         u"得意先の範囲は 始め ≦ 終わり で入れて下さい。(始めが 0 ですべての得意先)"},
    };
    RecordingTarget target;
    for (const auto &c : bad) {
        const std::optional<RequestProblem> problem = CheckInvoiceSelection(c.selection);
        ASSERT_TRUE(problem) << qPrintable(QString::fromUtf16(c.message));
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(problem->message, QString::fromUtf16(c.message));
        EXPECT_THROW(PrintInvoices(store.ctx, c.selection, target), std::invalid_argument);
    }
    EXPECT_TRUE(target.pages().isEmpty());
    EXPECT_FALSE(CheckInvoiceSelection({6, 20, 0, 5, 100, 200}));   // a range from 0 is every one
    EXPECT_FALSE(CheckInvoiceSelection({6, 31, 2, 2, 150, 150}));
}

TEST_F(InvoiceSelectionTest, OnlyCustomersWithSomethingToBillGetAnInvoice)
{
    // 210: a brought-forward balance but no slips and an all-zero month: passed over.
    db().execute(u"DELETE FROM Dud WHERE TorCode = 210"_qs);
    db().execute(u"UPDATE TtoD SET Gaku = 0, KTotal = 0, Zeigaku = 0, Zenkaigaku = ? WHERE TorCode = 210"_qs, {yen(5000)});
    // 150: no slips, but a receipt in the month: printed.
    db().execute(u"DELETE FROM Dud WHERE TorCode = 150"_qs);
    db().execute(u"UPDATE TtoD SET Genkin = ?, NTotal = ? WHERE TorCode = 150 AND Getudo = 6"_qs, {yen(100), yen(100)});
    // 100: no ledger header: passed over.
    db().execute(u"DELETE FROM Tto WHERE TorCode = 100"_qs);

    RecordingTarget target;
    QList<int> printed;
    InvoicePrintProgress progress;
    progress.printed = [&](const InvoiceData &d) { printed << d.customer; };
    const InvoicePrintResult r = PrintInvoices(store.ctx, {6, 20, 0, 0, 0, 0}, target, progress);
    EXPECT_EQ(printed, (QList<int>{150, 120}));
    EXPECT_EQ(r.selected, 4);
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(r.passedOver, 2);
    EXPECT_EQ(target.pages().size(), 2);
}

} // namespace
