/*
 * Tests the product sales summary. ProductSalesRows groups one month's delivery lines by product
 * code, and PrintProductSales lays those rows out as pages and, when given a writer, as CSV. Each
 * test fills a temporary store with master products and delivery lines, then checks the row
 * figures, the recorded page text or the written file. A code missing from the product master
 * still gets a row, named NoMatch with a zero purchase price. The month is picked either by
 * delivery date or by billing month key.
 */
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "print/CsvWriter.h"
#include "reports/ProductSalesSummary.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

class ProductSalesSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        Customer c;
        // Gives the deliveries below a customer to belong to.
        addCustomer(store.db(), c);
    }

    void setPurchasePrice(const QString &code, Currency price)
    {
        // Sets the purchase price that gross profit is reckoned against: sales minus quantity ×
        // this price.
        store.db().execute(u"UPDATE Hin SET STeika = ? WHERE Code = ?"_qs, {price, code});
    }

    TempStore store;
};

TEST_F(ProductSalesSummaryTest, TheAveragePriceIsTheSalesOverTheQuantity)
{
    Database &db = store.db();
    addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
    setPurchasePrice(u"0000000000001"_qs, yen(95));
    // Prices 100 (5 bottles) and 121 (1 bottle): the amount 621, the average price 621 / 6 =
    // 103.50 (not the 110.50 of the two prices).
    addDelivery(db, 1, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 5, yen(100));
    addDelivery(db, 2, 1, QDate(2010, 6, 2), u"0000000000001"_qs, 1, yen(121));
    addDelivery(db, 3, 1, QDate(2010, 6, 3), u"0000000000009"_qs, 2, yen(50));   // not in the master
    // Dated in July, so the June row holds 6 bottles, not 15.
    addDelivery(db, 4, 1, QDate(2010, 7, 1), u"0000000000001"_qs, 9, yen(100));  // another month

    const std::vector<ProductSalesRow> rows = ProductSalesRows(store.ctx, {6, ProductPeriodKind::CalendarMonth, {}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].quantity, 6);
    // A raw Currency carries four decimals, so 103.50 yen is 1035000.
    EXPECT_EQ(rows[0].averagePrice, Currency::fromRaw(1035000));
    EXPECT_EQ(rows[0].sales, yen(621));
    // The code absent from the master still gets a row, with the placeholder name and a zero
    // purchase price.
    EXPECT_EQ(rows[1].name, u"NoMatch"_qs);
    EXPECT_EQ(rows[1].purchasePrice, Currency());

    RecordingTarget target;
    QTemporaryDir dir;
    CsvWriter csv(dir.filePath(u"p.csv"_qs));
    ListOutput out;
    out.target = &target;
    out.csv = &csv;
    out.today = QDate(2010, 12, 11);
    // The third field is the year text printed before the month in the title, as 22年06月分 shows.
    ASSERT_EQ(PrintProductSales(store.ctx, {6, ProductPeriodKind::CalendarMonth, u"22"_qs}, out).pages, 1);
    ASSERT_TRUE(csv.commit());
    const RecordedPage &page = target.pages()[0];
    EXPECT_TRUE(page.findText(u"22年06月分"_qs));
    EXPECT_TRUE(page.findText(u"      103.50"_qs));
    // The two name columns have a caption each.
    EXPECT_TRUE(page.findText(u"商品名"_qs));
    EXPECT_TRUE(page.findText(u"商品名（略）"_qs));
    // Gross profit: 621 - 6 × 95 = 51; for the unknown product the whole amount.
    EXPECT_TRUE(page.findText(u"        51"_qs));
    EXPECT_TRUE(page.findText(u"頁計："_qs));
    EXPECT_TRUE(page.findText(u"累計："_qs));

    QFile file(dir.filePath(u"p.csv"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Three leading bytes are dropped before decoding, and lines are split on CRLF; the four lines
    // are the header, the two products and the total.
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], u"\"0000000000001\",\"牛乳\",\"牛乳\",\"6\",\"103.50\",\"621\",\"95.00\",\"570\",\"51\",\"10\""_qs);
    // Totals: 6 + 2 = 8 bottles, 621 + 100 = 721 of sales, 570 + 0 of purchases and 51 + 100 = 151
    // of profit; the per-unit columns stay empty.
    EXPECT_EQ(lines[3], u"\"合計\",\"\",\"\",\"8\",\"\",\"721\",\"\",\"570\",\"151\",\"\""_qs);
}

TEST_F(ProductSalesSummaryTest, GrossProfitMayBeNegative)
{
    Database &db = store.db();
    addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
    setPurchasePrice(u"0000000000001"_qs, yen(120));
    addDelivery(db, 1, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 3, yen(100));
    RecordingTarget target;
    ListOutput out;
    out.target = &target;
    ASSERT_EQ(PrintProductSales(store.ctx, {6, ProductPeriodKind::CalendarMonth, {}}, out).pages, 1);
    // 3 × 100 − 3 × 120 = −60, printed with its sign in the profit column.
    EXPECT_TRUE(target.pages()[0].findText(u"       -60"_qs));
}

// The company closes on the 20th: its June is the lines billed in June (month key 6), from 21
// May; the calendar month is the lines dated in June. With the 31st both are the same.
TEST_F(ProductSalesSummaryTest, TheTwoPeriodKinds)
{
    Database &db = store.db();
    const QString milk = u"0000000000001"_qs;
    addDelivery(db, {.dno = 1, .day = QDate(2010, 5, 25), .product = milk, .quantity = 1, .price = yen(100),
                     .monthKey = 6});
    addDelivery(db, {.dno = 2, .day = QDate(2010, 6, 15), .product = milk, .quantity = 2, .price = yen(100),
                     .monthKey = 6});
    addDelivery(db, {.dno = 3, .day = QDate(2010, 6, 25), .product = milk, .quantity = 4, .price = yen(100),
                     .monthKey = 7});
    // An empty result counts as zero, so a period that selects nothing fails the comparison
    // instead of indexing an empty vector.
    const auto quantity = [&](ProductPeriodKind kind) {
        const auto rows = ProductSalesRows(store.ctx, {6, kind, {}});
        return rows.empty() ? 0 : rows[0].quantity;
    };
    store.ctx.settings.ClosingDay = 20;
    EXPECT_EQ(quantity(ProductPeriodKind::CalendarMonth), 6);
    // Closing on the 20th, CalendarMonth takes the lines dated in June (2 + 4), while
    // CompanyPeriod takes month key 6 (1 + 2).
    EXPECT_EQ(quantity(ProductPeriodKind::CompanyPeriod), 3);

    db.execute(u"UPDATE Dud SET Getudo = 5 WHERE Dno = 1"_qs);
    db.execute(u"UPDATE Dud SET Getudo = 6 WHERE Dno = 3"_qs);
    store.ctx.settings.ClosingDay = 31;
    EXPECT_EQ(quantity(ProductPeriodKind::CalendarMonth), 6);
    EXPECT_EQ(quantity(ProductPeriodKind::CompanyPeriod), 6);
}

} // namespace
