/*
 * Tests the customer ledger list. SetUp seeds one staff member, one product and one delivery
 * pattern. customer() adds customers with routes and contract lines, and print() renders the list
 * onto a recording target with a fixed date. The tests then read text back at exact twip
 * positions, where list line n sits at y = n × 240.
 */
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "reports/CustomerLedgerList.h"
#include "support/BillingRows.h"
#include "support/PageText.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

class CustomerLedgerListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        Database &db = store.db();
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (3, '小川 正')"_qs);
        addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
        addPattern(db, 4, u"01010101010101"_qs);
    }

    // Each customer gets staff 3 from SetUp, and `contracts` lines numbered from 1, all for
    // product 1 on pattern 4 over the same period.
    void customer(int code, int district, int route, int contracts)
    {
        Customer c;
        c.code = code;
        c.name = u"客%1"_qs.arg(code);
        addCustomer(store.db(), c);
        setRoute(store.db(), code, district, route, 3);
        for (int i = 1; i <= contracts; ++i)
            addContract(store.db(), code, i, u"0000000000001"_qs, 4, u"2010040120110331"_qs);
    }

    ListResult print(LedgerListOrder order)
    {
        ListOutput out;
        out.target = &target;
        // A fixed date keeps the printed pages the same whatever day the test runs.
        out.today = QDate(2010, 12, 11);
        return PrintCustomerLedgerList(store.ctx, order, out);
    }
    // Both helpers match an item only at exact coordinates on the given page.
    const RecordedItem *at(int page, int x, int y) const { return TextItemAt(target.pages()[page], x, y); }
    QString textAt(int page, int x, int y) const { return TextAt(target.pages()[page], x, y); }

    TempStore store;
    RecordingTarget target;
};

// Five contract lines take seven list lines, none take three.
TEST_F(CustomerLedgerListTest, LinesOfACustomer)
{
    customer(20, 5, 10, 5);
    customer(21, 5, 20, 0);
    customer(22, 5, 30, 1);
    // All three customers share district 5, so delivery order follows routes 10, 20, 30.
    ASSERT_EQ(print(LedgerListOrder::Delivery).pages, 1);
    EXPECT_EQ(textAt(0, 7000, 240), u"戸 配 先 台 帳"_qs);
    EXPECT_EQ(textAt(0, 16800, 120), u"ページ 1"_qs);
    EXPECT_EQ(textAt(0, 720, 1200), u" 戸配先"_qs);
    EXPECT_EQ(textAt(0, 720, 1440), u" 順路"_qs);
    // Customer 20 on lines 8 and 9, its contracts on lines 10..14.
    EXPECT_EQ(textAt(0, 240, 1920), u"05-"_qs);
    EXPECT_EQ(textAt(0, 720, 1920), u"00020"_qs);
    EXPECT_EQ(textAt(0, 1680, 1920), u"客20"_qs);
    EXPECT_EQ(textAt(0, 720, 2160), u"   10"_qs);
    EXPECT_EQ(textAt(0, 18720, 2160), u"小川 正"_qs);
    EXPECT_EQ(textAt(0, 720, 2400), u"牛乳"_qs);
    EXPECT_EQ(textAt(0, 9600, 2400), u"4"_qs);
    EXPECT_EQ(textAt(0, 10800, 2400), u"01010101010101"_qs);
    EXPECT_EQ(textAt(0, 14400, 2400), u"20100401"_qs);
    EXPECT_EQ(textAt(0, 16800, 2400), u"20110331"_qs);
    EXPECT_EQ(textAt(0, 720, 14 * 240), u"牛乳"_qs);
    // Customer 21 right after (line 15); then an empty line, customer 22 on line 18.
    EXPECT_EQ(textAt(0, 720, 15 * 240), u"00021"_qs);
    EXPECT_EQ(textAt(0, 720, 18 * 240), u"00022"_qs);
}

TEST_F(CustomerLedgerListTest, OrdersAndPages)
{
    // 20 customers of three lines each (one contract): lines 8..10, 11..13, ... The 16th
    // customer ends the page (line 55 < 8 + 16 × 3 = 56).
    for (int i = 0; i < 20; ++i)
        customer(100 - i, 1, i + 1, 1);
    // Customers run 100 down to 81 on routes 1 to 20; the sixteen from 100 to 85 fill page 1, so
    // page 2 opens with 84.
    ASSERT_EQ(print(LedgerListOrder::Delivery).pages, 2);
    EXPECT_EQ(textAt(0, 720, 1920), u"00100"_qs);
    EXPECT_EQ(textAt(1, 720, 1920), u"00084"_qs);
    EXPECT_EQ(textAt(1, 16800, 120), u"ページ 2"_qs);
    EXPECT_EQ(textAt(1, 720, 1200), u" 戸配先"_qs);
    EXPECT_EQ(target.pages()[1].height, 16080);
    // Clearing drops the first run's pages so the second run's pages start again at index 0.
    target.clear();
    ASSERT_EQ(print(LedgerListOrder::Code).pages, 2);
    // Code order puts 81, the lowest code, first even though it has the last route.
    EXPECT_EQ(textAt(0, 720, 1920), u"00081"_qs);
}

} // namespace
