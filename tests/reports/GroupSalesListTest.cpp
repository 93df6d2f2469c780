#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "print/CsvWriter.h"
#include "reports/GroupSalesList.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

class GroupSalesListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        Database &db = store.db();
        db.execute(u"INSERT INTO Cku (Code, Namae) VALUES (1, '東町'), (2, '西町')"_qs);
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (3, '小川')"_qs);
        addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
        db.execute(u"UPDATE Hin SET STeika = ?, Ryaku = '牛' WHERE Code = '0000000000001'"_qs, {yen(80)});
        for (int code : {1, 2, 3}) {
            Customer c;
            c.code = code;
            c.name = u"客%1"_qs.arg(code);
            addCustomer(db, c);
            setRoute(db, code, code == 3 ? 2 : 1, code, 3);
        }
        // Customer 1 bought at two prices: two detail lines, the second without its name.
        addDelivery(db, 1, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 2, yen(100));
        addDelivery(db, 2, 1, QDate(2010, 6, 2), u"0000000000001"_qs, 1, yen(110));
        addDelivery(db, 3, 2, QDate(2010, 6, 1), u"0000000000001"_qs, 3, yen(100));
        addDelivery(db, 4, 3, QDate(2010, 6, 1), u"0000000000001"_qs, 4, yen(100));
    }

    // The texts of the page's line at y, left to right.
    QStringList line(int y) const
    {
        QList<RecordedItem> items;
        for (const RecordedItem &i : target.pages()[0].items)
            if (i.kind == RecordedItem::Kind::Text && i.y == y && !i.text.trimmed().isEmpty())
                items << i;
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
        QStringList out;
        for (const RecordedItem &i : items)
            out << i.text.trimmed();
        return out;
    }

    ListResult print(SalesGroup group, int month)
    {
        ListOutput out;
        out.target = &target;
        out.today = QDate(2010, 12, 11);
        return PrintGroupSales(store.ctx, {group, month, u"22"_qs}, out);
    }

    TempStore store;
    RecordingTarget target;
};

TEST_F(GroupSalesListTest, DetailSubtotalAndTotalLinesByDistrict)
{
    ASSERT_EQ(print(SalesGroup::District, 6).pages, 1);
    const RecordedPage &page = target.pages()[0];
    EXPECT_TRUE(page.findText(u"地区別売上集計"_qs));
    EXPECT_TRUE(page.findText(u"22年06月分"_qs));
    EXPECT_TRUE(page.findText(u"地区名"_qs));
    // Rows from Y = 960 + 480 (header) on, 480 apart; product, price, amount, purchase, profit.
    const int first = 960 + 480;
    EXPECT_EQ(line(first), (QStringList{u"001"_qs, u"東町"_qs, u"客1"_qs, u"牛乳"_qs, u"牛"_qs, u"2"_qs, u"100"_qs,
                                        u"200"_qs, u"80"_qs, u"160"_qs, u"40"_qs}));
    EXPECT_EQ(line(first + 480), (QStringList{u"牛乳"_qs, u"牛"_qs, u"1"_qs, u"110"_qs, u"110"_qs, u"80"_qs,
                                              u"80"_qs, u"30"_qs}));
    EXPECT_EQ(line(first + 2 * 480).first(), u"客2"_qs);
    // The subtotal: no prices; quantity, sales, purchase and profit are the sums of the
    // group's detail lines (purchase 160 + 80 + 240).
    EXPECT_EQ(line(first + 3 * 480),
              (QStringList{u"<  小  計  >"_qs, u"6"_qs, u"610"_qs, u"480"_qs, u"130"_qs}));
    // The next group starts with its code and name.
    EXPECT_EQ(line(first + 4 * 480).mid(0, 3), (QStringList{u"002"_qs, u"西町"_qs, u"客3"_qs}));
    EXPECT_EQ(line(first + 5 * 480), (QStringList{u"<  小  計  >"_qs, u"4"_qs, u"400"_qs, u"320"_qs, u"80"_qs}));
    EXPECT_EQ(line(first + 6 * 480), (QStringList{u"<  合  計  >"_qs, u"10"_qs, u"1,010"_qs, u"800"_qs, u"210"_qs}));
}

// The CSV's subtotal and total rows carry the same sums as the pages.
TEST_F(GroupSalesListTest, TheCsvAddsUpLikeThePages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"d.csv"_qs);
    {
        CsvWriter csv(path);
        ListOutput out;
        out.csv = &csv;
        PrintGroupSales(store.ctx, {SalesGroup::District, 6, {}}, out);
        ASSERT_TRUE(csv.commit());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList totals;
    for (const QString &row : QString::fromUtf8(file.readAll().mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts))
        if (row.contains(u"計  >"_qs))
            totals << row.section(u',', 7).remove(u'"');
    EXPECT_EQ(totals, (QStringList{u"6,,610,,480,130,"_qs, u"4,,400,,320,80,"_qs, u"10,,1010,,800,210,"_qs}));
}

TEST_F(GroupSalesListTest, ByStaffAndAnEmptyMonthPrintsTheTotalLineOnly)
{
    ASSERT_EQ(print(SalesGroup::Staff, 6).pages, 1);
    EXPECT_TRUE(target.pages()[0].findText(u"担当者別売上集計"_qs));
    EXPECT_EQ(line(960 + 480).mid(0, 3), (QStringList{u"003"_qs, u"小川"_qs, u"客1"_qs}));
    target.clear();
    ASSERT_EQ(print(SalesGroup::District, 8).pages, 1);
    EXPECT_EQ(line(960 + 480), (QStringList{u"<  合  計  >"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
}

// 28 lines a page, subtotal and total lines included.
TEST_F(GroupSalesListTest, TwentyEightLinesAPage)
{
    Database &db = store.db();
    for (int code = 10; code < 37; ++code) {
        Customer c;
        c.code = code;
        addCustomer(db, c);
        setRoute(db, code, 1, code, 3);
        addDelivery(db, 100 + code, code, QDate(2010, 6, 1), u"0000000000001"_qs, 1, yen(100));
    }
    // 29 detail lines in district 1, its subtotal, district 2 (1 line + subtotal), the total.
    EXPECT_EQ(print(SalesGroup::District, 6).pages, 2);
    ASSERT_EQ(target.pages().size(), 2);
    EXPECT_TRUE(target.pages()[1].findText(u"ページ 2"_qs));
}

} // namespace

// The work table is the connection's own: a store opened read-only prints, the same lines as
// a writable one, and the store's TempUri stays empty.
TEST_F(GroupSalesListTest, AReadOnlyStorePrintsAndTheStoreKeepsNoWorkRows)
{
    RONDO_STORE_FILES_ONLY();
    ASSERT_EQ(print(SalesGroup::District, 6).pages, 1);
    const RecordedPage writable = target.pages()[0];
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM main.TempUri"_qs).toInt(), 0);

    store.db().open(store.databasePath(), Database::OpenMode::ReadOnly);
    target.clear();
    ASSERT_EQ(print(SalesGroup::District, 6).pages, 1);
    EXPECT_EQ(target.pages()[0].items.size(), writable.items.size());
    EXPECT_EQ(line(960 + 480).first(), u"001"_qs);
    ASSERT_EQ(print(SalesGroup::Staff, 6).pages, 1); // and again, on the emptied work table
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM main.TempUri"_qs).toInt(), 0);
}
