#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/CsvText.h"
#include "print/CsvWriter.h"
#include "reports/DeliverySheet.h"
#include "reports/LoadingList.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/DemoStore.h"
#include "support/TempStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace BillingRows;

namespace {

const QString milk = u"0000000000001"_qs;
const QString yogurt = u"0000000000002"_qs;
const QString everyDay = u"01010101010101"_qs;
const QDate day(2010, 6, 1); // a Tuesday

// A few customers around 1 June 2010: two staff members, two districts, contract lines that
// start and end that day, stops that start that day or ended the day before.
class DeliverySheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = store.db();
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (1, '佐藤'), (2, '鈴木')"_qs);
        addProduct(db, milk, u"牛乳"_qs, yen(110));
        addProduct(db, yogurt, u"ヨーグルト"_qs, yen(80));
        addPattern(db, 1, everyDay);
        addPattern(db, 2, u"00000200000000"_qs); // two on Tuesdays
        struct Row
        {
            int code, staff, district, route;
        };
        for (const Row &r : {Row{1, 2, 1, 20}, Row{2, 1, 2, 10}, Row{3, 1, 1, 30}, Row{4, 1, 1, 20}, Row{5, 1, 1, 10}}) {
            addCustomer(db, {.code = r.code, .staff = r.staff, .name = u"客%1"_qs.arg(r.code)});
            setRoute(db, r.code, r.district, r.route, r.staff);
        }
        db.execute(u"UPDATE Tor SET Addr1 = 'みどり市東町1-2', Addr2 = 'みどり荘101号' WHERE Code = 5"_qs);
        // 1: back from a stop of every product that ended the day before.
        addContract(db, 1, 1, milk, 1);
        addStop(1, QDate(2010, 5, 25), QDate(2010, 5, 31), QString());
        // 2: milk starts that day, yogurt ends that day.
        addContract(db, 2, 1, milk, 2, u"2010060120110531"_qs);
        addContract(db, 2, 2, yogurt, 1, u"2010040120100601"_qs);
        // 3: a stop of the yogurt alone starts that day; the milk still comes.
        addContract(db, 3, 1, milk, 1);
        addContract(db, 3, 2, yogurt, 1);
        addStop(3, day, QDate(2010, 6, 5), yogurt);
        // 4: a stop of every product starts that day: nothing comes, and 4 is not listed.
        addContract(db, 4, 1, milk, 1);
        addStop(4, day, QDate(2010, 6, 10), QString());
        // 5: a contract line that ended the month before; three bottles of milk that day, by a
        // change with a note.
        addContract(db, 5, 1, yogurt, 1, u"2010040120100430"_qs);
        addContract(db, 5, 2, milk, 1);
        addChange(5, milk, 3, u"来客"_qs);
        // 1 also gets two yogurts that day: a change of a product no line delivers.
        addChange(1, yogurt, 2, u" "_qs);
    }

    void addChange(int customer, const QString &product, int quantity, const QString &note)
    {
        store.db().execute(u"INSERT INTO Rinji (TorCode, Hizuke, HinCode, Suu, Biko) VALUES (?, ?, ?, ?, ?)"_qs,
                           {customer, day, product, quantity, note});
    }

    void addStop(int customer, const QDate &first, const QDate &last, const QString &product)
    {
        store.db().execute(u"INSERT INTO Rusu (TorCode, SDate, EDate, HinCode, Biko) VALUES (?, ?, ?, ?, ' ')"_qs,
                           {customer, first, last, product.isEmpty() ? u" "_qs : product});
    }

    TempStore store;
};

TEST_F(DeliverySheetTest, ListsEachStaffMembersCustomersInDeliveryOrderWithTheDaysMarks)
{
    struct Expected
    {
        int staff, customer;
        QString product;
        int quantity;
        QStringList remarks;
    };
    const Expected expected[] = {
        {1, 5, milk, 3, {u"臨時変更 来客"_qs}},     // district 1, route 10
        {1, 3, milk, 1, {u"留守止め開始"_qs}},        // district 1, route 30; the yogurt is stopped
        {1, 2, milk, 2, {u"契約開始"_qs}},            // district 2
        {1, 2, yogurt, 1, {u"契約終了"_qs}},
        {2, 1, milk, 1, {u"留守止め明け"_qs}},
        {2, 1, yogurt, 2, {u"臨時変更"_qs}},
    };
    const std::vector<DeliverySheetLine> lines = DeliverySheetLines(store.ctx, {day, 0});
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].date, day);
        EXPECT_EQ(lines[i].staff, expected[i].staff);
        EXPECT_EQ(lines[i].customer, expected[i].customer);
        EXPECT_EQ(lines[i].product, expected[i].product);
        EXPECT_EQ(lines[i].quantity, expected[i].quantity);
        EXPECT_EQ(lines[i].remarks, expected[i].remarks);
    }
    EXPECT_EQ(lines[0].staffName, u"佐藤"_qs);
    EXPECT_EQ(lines[0].address2, u"みどり荘101号"_qs);

    // One staff member's sheet holds that staff member's lines alone.
    const std::vector<DeliverySheetLine> second = DeliverySheetLines(store.ctx, {day, 2});
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].customer, 1);
}

TEST_F(DeliverySheetTest, AChangesNoteStandsBesideAProductWhoseCodeIsStoredPadded)
{
    // A short product code: the slip line keeps it padded to thirteen digits, the change as
    // the product's code.
    addProduct(store.db(), u"12"_qs, u"コーヒー牛乳"_qs, yen(120));
    addContract(store.db(), 3, 3, u"12"_qs, 1);
    addChange(3, u"12"_qs, 4, u"法事"_qs);
    for (const DeliverySheetLine &line : DeliverySheetLines(store.ctx, {day, 1}))
        if (line.customer == 3 && line.product == u"0000000000012"_qs) {
            EXPECT_EQ(line.quantity, 4);
            EXPECT_EQ(line.remarks, QStringList{u"臨時変更 法事"_qs});
            return;
        }
    ADD_FAILURE() << "the changed line is not on the sheet";
}

TEST_F(DeliverySheetTest, PagesBreakPerStaffMemberAndTheFootCountsCustomersAndBottles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.csv"_qs);
    CsvWriter csv(path);
    ListOutput output;
    output.csv = &csv;
    const ListResult result = PrintDeliverySheet(store.ctx, {day, 0}, output);
    EXPECT_EQ(result.pages, 2); // one page for each staff member
    EXPECT_EQ(result.rows, 6);
    ASSERT_TRUE(csv.commit());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const CsvRecords csvRecords = SplitCsvRecords(QString::fromUtf8(f.readAll().mid(3)));
    ASSERT_EQ(csvRecords.records.size(), 7u);
    EXPECT_EQ(csvRecords.records[0].fields,
              QStringList({u"日付"_qs, u"担当者コード"_qs, u"担当者名"_qs, u"順路"_qs, u"得意先コード"_qs,
                           u"得意先名"_qs, u"住所"_qs, u"商品コード"_qs, u"商品名"_qs, u"数量"_qs, u"備考"_qs}));
    EXPECT_EQ(csvRecords.records[1].fields,
              QStringList({u"2010/06/01"_qs, u"1"_qs, u"佐藤"_qs, u"10"_qs, u"5"_qs, u"客5"_qs,
                           u"みどり市東町1-2 みどり荘101号"_qs, milk, u"牛乳"_qs, u"3"_qs, u"臨時変更 来客"_qs}));

    // A staff member whose customers get nothing prints nothing.
    EXPECT_EQ(PrintDeliverySheet(store.ctx, {QDate(2010, 6, 2), 4}, {}).pages, 0);
}

TEST_F(DeliverySheetTest, TheLoadingListAddsUpEachStaffMembersProductsPerDay)
{
    const std::vector<LoadingListLine> lines = LoadingListLines(store.ctx, {day, day.addDays(1), 0});
    struct Expected
    {
        QDate date;
        int staff;
        QString product;
        long long quantity;
    };
    // 2 June, a Wednesday: no two on Tuesday for customer 2, whose yogurt has ended; 3's
    // yogurt and 4 are stopped; the changes were of 1 June only.
    const Expected expected[] = {
        {day, 1, milk, 6}, {day, 1, yogurt, 1}, {day, 2, milk, 1}, {day, 2, yogurt, 2},
        {day.addDays(1), 1, milk, 2}, {day.addDays(1), 2, milk, 1},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].date, expected[i].date);
        EXPECT_EQ(lines[i].staff, expected[i].staff);
        EXPECT_EQ(lines[i].product, expected[i].product);
        EXPECT_EQ(lines[i].quantity, expected[i].quantity);
    }
}

// The demo business's August (its stops fall in it) with a few day changes, generated for
// every closing day, with the slips of September for the groups whose August billing month
// ends before the 31st: every day of August then has the slips of every customer.
class DeliverySheetAgreementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = store.db();
        const auto firstProduct = [&db](int customer) {
            return db.scalar(u"SELECT HinCode FROM PatTor WHERE TorCode = ? AND TorNo = 1"_qs, {customer}).toString();
        };
        struct Change
        {
            int customer;
            QDate date;
            QString product;
            int quantity;
        };
        const Change changes[] = {
            {1, QDate(2010, 8, 5), firstProduct(1), 0},       // none that day
            {2, QDate(2010, 8, 12), firstProduct(2), 7},
            {3, QDate(2010, 8, 7), firstProduct(3), 2},       // inside its stop of every product
            {4, QDate(2010, 8, 20), u"4900000000122"_qs, 4},  // an extra delivery, or a changed line
            {6, QDate(2010, 8, 31), firstProduct(6), 1},
        };
        for (const Change &c : changes)
            db.execute(u"INSERT INTO Rinji (TorCode, Hizuke, HinCode, Suu, Biko) VALUES (?, ?, ?, ?, ' ')"_qs,
                       {c.customer, c.date, c.product, c.quantity});
        for (const auto &[month, closingDay] : {std::pair{8, 15}, {8, 20}, {8, 31}, {9, 15}, {9, 20}})
            GenerateSlips(store.ctx, {month, closingDay, 0});
    }

    using Key = std::tuple<int, QString>; // customer, product
    std::map<Key, long long> slipQuantities(const QDate &date)
    {
        std::map<Key, long long> q;
        Statement s(store.db(), u"SELECT TorCode, HinCode, SUM(Suu) FROM Dud WHERE Hizuke = ? GROUP BY TorCode, HinCode"_qs);
        s.bindAll({date});
        while (s.step())
            q[{s.column(0).toInt(), s.column(1).toString()}] += s.column(2).toInt64();
        return q;
    }

    TempStore store{DemoTempStoreOptions(120)};
};

TEST_F(DeliverySheetAgreementTest, EveryDayOfTheMonthShowsWhatItsSlipsHoldAndTheLoadingListItsTotals)
{
    const QDate first(2010, 8, 1);
    const QDate last(2010, 8, 31);
    std::map<std::tuple<QDate, int, QString>, long long> sheetTotals;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        std::map<Key, long long> sheet;
        for (const DeliverySheetLine &l : DeliverySheetLines(store.ctx, {d, 0})) {
            sheet[{l.customer, l.product}] += l.quantity;
            sheetTotals[{d, l.staff, l.product}] += l.quantity;
        }
        EXPECT_EQ(sheet, slipQuantities(d));
    }
    std::map<std::tuple<QDate, int, QString>, long long> loading;
    for (const LoadingListLine &l : LoadingListLines(store.ctx, {first, last, 0}))
        loading[{l.date, l.staff, l.product}] = l.quantity;
    EXPECT_EQ(loading, sheetTotals);
}

} // namespace
