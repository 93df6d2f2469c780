#include "framework/ProductCodes.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "reports/ProductGrid.h"
#include "support/BillingRows.h"
#include "support/PageText.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

constexpr int X = 960;   // the table's XOFFSET
// The columns: customer code and name, product name, day 1 (each next day 360 further), amount.
constexpr int NameX = 840, ProductX = 2960, DayX = 6080, QuantityX = 17360, AmountX = 18000;

class ProductGridTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallReportFontSubstitutes(); }

    const RecordedItem *at(int page, int x, int y) const { return TextItemAt(target.pages()[page], x, y); }
    QString textAt(int page, int x, int y) const { return TextAt(target.pages()[page], x, y); }

    // Nothing, or only blanks, at (x, y).
    bool blank(int page, int x, int y) const
    {
        const RecordedItem *i = at(page, x, y);
        return !i || i->text.trimmed().isEmpty();
    }

    ListResult print(int month, int closingDay)
    {
        ListOutput out;
        out.target = &target;
        out.today = QDate(2010, 12, 11);
        return PrintProductGrid(store.ctx, {ProductGridPrintPeriod(store.ctx, month), month, closingDay}, out);
    }

    TempStore store;
    RecordingTarget target;
};

// Customer 12345 (above 9999) with 30 products: its code and name only on its first line,
// also on page 2; the code printed as its last four digits.
TEST_F(ProductGridTest, FirstLineOfACustomerCarriesCodeAndNameOnly)
{
    Database &db = store.db();
    Customer c;
    c.code = 12345;
    c.name = u"大口商店"_qs;
    addCustomer(db, c);
    for (int p = 1; p <= 30; ++p) {
        const QString code = ProductCodeKey(QString::number(p));
        addProduct(db, code, u"品%1"_qs.arg(p), yen(10));
        addDelivery(db, p, 12345, QDate(2010, 12, 1 + p % 28), code, 2, yen(10));
    }
    ASSERT_EQ(print(12, 20).pages, 2);
    ASSERT_EQ(target.pages().size(), 2);
    EXPECT_EQ(textAt(0, 7000 + X, 240), u"商  品  管  理  表"_qs);
    EXPECT_EQ(textAt(0, 240 + X, 720), u"12月20日締分"_qs);   // the calendar month, labelled with the box
    EXPECT_EQ(textAt(0, DayX + X, 960), u" 01"_qs);
    EXPECT_EQ(textAt(0, DayX + 30 * 360 + X, 960), u" 31"_qs);
    EXPECT_EQ(textAt(0, NameX + X, 960), u"得意先名"_qs);
    EXPECT_EQ(textAt(0, ProductX + X, 960), u"商品名"_qs);
    EXPECT_EQ(textAt(0, 240 + X, 1680), u"2345"_qs);
    EXPECT_EQ(textAt(0, NameX + X, 1680), u"大口商店"_qs);
    EXPECT_EQ(textAt(0, ProductX + X, 1680), u"品1"_qs);
    // Product 1 on 2 December (day 1 of the period): two bottles; 1 December blank.
    EXPECT_EQ(textAt(0, DayX + 360 + X, 1680), u"  2"_qs);
    EXPECT_TRUE(blank(0, DayX + X, 1680));
    EXPECT_EQ(textAt(0, AmountX + X, 1680), u"     20"_qs);
    // Line 2 and page 2's first line: no code, no name.
    EXPECT_TRUE(blank(0, 240 + X, 1680 + 480));
    EXPECT_TRUE(blank(0, NameX + X, 1680 + 480));
    EXPECT_EQ(textAt(1, ProductX + X, 1680), u"品29"_qs);
    EXPECT_TRUE(blank(1, 240 + X, 1680));
    EXPECT_TRUE(blank(1, NameX + X, 1680));
    // The rules of BKGRD.
    int rules = 0;
    for (const RecordedItem &i : target.pages()[0].items)
        if (i.kind == RecordedItem::Kind::Line && i.x == 240 && i.x2 == 20640 && (i.y == 936 || i.y == 1464))
            ++rules;
    EXPECT_EQ(rules, 2);
}

// Under the rows, on a line of their own, the page's last customer named with its two ledger
// figures, each with its caption.
TEST_F(ProductGridTest, PageEndShowsTheLastCustomersLedgerAmounts)
{
    Database &db = store.db();
    Customer c;
    c.code = 7;
    c.name = u"七番商店"_qs;
    addCustomer(db, c);
    addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
    addDelivery(db, 1, 7, QDate(2010, 12, 3), u"0000000000001"_qs, 1, yen(100));
    db.execute(u"INSERT INTO Tto (TorCode, NouCode, EigCode, Zan) VALUES (7, 0, 1, 0)"_qs);
    db.execute(u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku)"
               " VALUES (7, 0, 1, 11, 0, ?, 0, 0, 0, ?), (7, 0, 1, 12, ?, ?, 0, 0, 0, ?)"_qs,
               {yen(3000), yen(300), yen(3300), yen(1000), yen(100)});
    ASSERT_EQ(print(12, 31).pages, 1);
    EXPECT_EQ(textAt(0, 240 + X, 15600), u"得意先 7 七番商店"_qs);
    const RecordedItem *last = at(0, 13560 + X, 15600);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text, u"前月売上       3,300"_qs);
    EXPECT_EQ(last->fontSize, 10);
    EXPECT_EQ(textAt(0, 16000 + X, 15600), u"今月請求       4,400"_qs);
    // Nothing of the page end stands among the rows.
    for (const RecordedItem &i : target.pages()[0].items)
        if (i.kind == RecordedItem::Kind::Text && i.y > 1680 && i.y < 15600)
            ADD_FAILURE() << "among the rows: " << i.text.toStdString() << " at " << i.y;
}

// June of the customers closing on the 20th: the lines billed in June (month key 6), laid out
// from 21 May; each line's own amount, whatever its price.
TEST_F(ProductGridTest, ABillingMonthPrintsItsCustomersLinesAtTheirAmounts)
{
    Database &db = store.db();
    addCustomer(db, {.code = 1, .closingDay = 20});
    addCustomer(db, {.code = 2, .closingDay = 31});
    const QString milk = u"0000000000001"_qs;
    addProduct(db, milk, u"牛乳"_qs, yen(100));
    addDelivery(db, {.dno = 1, .customer = 1, .day = QDate(2010, 5, 25), .product = milk, .quantity = 1,
                     .price = yen(100), .monthKey = 6});
    addDelivery(db, {.dno = 2, .customer = 1, .day = QDate(2010, 6, 10), .product = milk, .quantity = 2,
                     .price = yen(110), .monthKey = 6});
    addDelivery(db, {.dno = 3, .customer = 1, .day = QDate(2010, 6, 25), .product = milk, .quantity = 5,
                     .price = yen(110), .monthKey = 7});
    addDelivery(db, {.dno = 4, .customer = 2, .day = QDate(2010, 6, 10), .product = milk, .quantity = 3,
                     .price = yen(100)});

    ListOutput out;
    out.target = &target;
    ASSERT_EQ(PrintProductGrid(store.ctx, {ProductGridPeriod(store.ctx, 6, 20), 6, 20}, out).pages, 1);
    EXPECT_EQ(textAt(0, DayX + X, 960), u" 21"_qs);
    EXPECT_EQ(textAt(0, DayX + 4 * 360 + X, 1680), u"  1"_qs); // 25 May
    EXPECT_EQ(textAt(0, QuantityX + X, 1680), u"    3"_qs);
    EXPECT_EQ(textAt(0, AmountX + X, 1680), u"    320"_qs); // 100 + 2 × 110, not 3 × 100
    EXPECT_TRUE(blank(0, 240 + X, 1680 + 480));           // customer 2 closes on another day
}

TEST_F(ProductGridTest, CustomerGridSplitsByTaxFlagAndPrintingTwiceGivesTheSamePages)
{
    Database &db = store.db();
    Customer c;
    addCustomer(db, c);
    addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
    addDelivery(db, 1, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 1, yen(100));
    addDelivery(db, 2, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 2, yen(100));
    addDelivery(db, 3, 1, QDate(2010, 6, 2), u"0000000000001"_qs, 1, yen(100), {}, 1);
    const std::vector<ProductGridRow> rows = CustomerProductGrid(store.ctx, 1, ProductGridPeriod(store.ctx, 6, 31));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].days[0], 3);
    EXPECT_EQ(rows[0].days[1], 0);
    EXPECT_EQ(rows[1].taxFlag, 1);
    EXPECT_EQ(rows[1].days[1], 1);
    EXPECT_TRUE(CustomerProductGrid(store.ctx, 2, ProductGridPeriod(store.ctx, 6, 31)).empty());

    ASSERT_EQ(print(6, 31).pages, 1);
    ASSERT_EQ(print(6, 31).pages, 1);
    ASSERT_EQ(target.pages().size(), 2);
    EXPECT_EQ(target.pages()[0].items, target.pages()[1].items);
    EXPECT_EQ(print(8, 31).pages, 0);
}

} // namespace
