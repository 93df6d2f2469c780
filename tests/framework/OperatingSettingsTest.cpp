/*
 * Loads operating settings from a year database into a Context and checks the result. Before each
 * test the fixture creates an empty MASTER.MDB with the full schema in a temporary directory.
 * company() then adds the company record, and LoadOperatingSettings reads that record, the
 * zSysFunc settings rows and the Eig offices into ctx.settings. NextSalesOffice steps on from the
 * office that loading chose. The plain tests check FiscalEndMonthOf alone and a store built
 * through TempStore.
 */
#include "framework/Context.h"
#include "framework/OperatingSettingsLoader.h"
#include "store/Schema.h"
#include "support/TempStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

namespace {

class OperatingSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ctx.dataDir = dir.path();
        ctx.YearDatabase.open(dir.filePath(u"MASTER.MDB"_qs), Database::OpenMode::CreateIfMissing);
        Schema::create(ctx.YearDatabase);
    }

    // Inserts the company row with the given start-date text and start month. The closing day 20
    // and tax rate 5 are fixed, so the ClosingDay and TaxRate checks follow from this row.
    void company(const QString &skai, int startMonth, int hiz = 0)
    {
        ctx.YearDatabase.execute(u"INSERT INTO Com (Kaisya, SKai, EKai, sTuki, Sime, Hiz, Zeiritu) "
                                 "VALUES ('ロンド', ?, '20110331', ?, 20, ?, ?)"_qs,
                                 {skai, startMonth, hiz, Currency::fromYen(5)});
    }

    // Counts the zSysFunc rows for one code, to see whether loading wrote any.
    int settingsRows(int code)
    {
        return ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM zSysFunc WHERE Code = ?"_qs, {code}).toInt();
    }

    QTemporaryDir dir;
    Context ctx;
};

} // namespace

// The end month is the month before the start, wrapped into 1..12, so start 4 ends in 3 and start
// 1 ends in 12. The odd values follow the same rule modulo 12: 0 gives 11 and INT_MIN gives 3.
TEST(FiscalEndMonth, wrapsIntoTheYear)
{
    EXPECT_EQ(FiscalEndMonthOf(4), 3);
    EXPECT_EQ(FiscalEndMonthOf(1), 12);
    EXPECT_EQ(FiscalEndMonthOf(12), 11);
    // A start month from a damaged record never overflows and still lands in 1..12.
    const struct { int start, end; } odd[] = {{13, 12}, {0, 11}, {-1, 10}, {INT_MAX, 6}, {INT_MIN, 3}};
    for (const auto &o : odd)
        EXPECT_EQ(FiscalEndMonthOf(o.start), o.end) << o.start;
}

// The start date is read past its leading blank: " 20100401" gives fiscal year 2010. Periods are
// year times 100 plus month, running from 201004 across the year end to 201103.
TEST_F(OperatingSettingsTest, companyRecordWithLeadingBlankGivesYearAndPeriod)
{
    company(u" 20100401"_qs, 4);
    LoadOperatingSettings(ctx);
    EXPECT_EQ(ctx.settings.FiscalYear, 2010);
    EXPECT_EQ(ctx.settings.PeriodStart, 201004);
    EXPECT_EQ(ctx.settings.PeriodEnd, 201103);
    EXPECT_EQ(ctx.settings.FiscalStartMonth, 4);
    EXPECT_EQ(ctx.settings.FiscalEndMonth, 3);
    EXPECT_EQ(ctx.settings.ClosingDay, 20);
    EXPECT_EQ(ctx.settings.TaxRate, Currency::fromYen(5));
    EXPECT_EQ(ctx.settings.CustomerClass, 1);
}

// With no zSysFunc rows the defaults are used and no settings rows are written; the next test
// shows the opposite case.
TEST_F(OperatingSettingsTest, emptySettingsTableMeansNoPasswordAndAddsNothing)
{
    company(u"20100401"_qs, 4);
    LoadOperatingSettings(ctx);
    EXPECT_TRUE(ctx.settings.LoginPassword.isEmpty());
    EXPECT_DOUBLE_EQ(ctx.settings.ScreenScale, 1.0);
    EXPECT_FALSE(ctx.settings.PreviewMode);
    EXPECT_EQ(settingsRows(21), 0);
    EXPECT_EQ(settingsRows(23), 0);
}

// Codes 1, 2 and 123 feed ScreenScale, PreviewMode and LoginPassword.
TEST_F(OperatingSettingsTest, settingsRowsAreReadAndListPaperRowsAdded)
{
    company(u"20100401"_qs, 4);
    auto &db = ctx.YearDatabase;
    db.execute(u"INSERT INTO zSysFunc (Code, contents) VALUES (1, '0'), (2, '1'), (123, 'hash')"_qs);
    // Once the table has rows, loading adds rows 21 and 23 with fixed contents.
    LoadOperatingSettings(ctx);
    EXPECT_DOUBLE_EQ(ctx.settings.ScreenScale, 1.0);   // 0 counts as 1
    EXPECT_TRUE(ctx.settings.PreviewMode);
    EXPECT_EQ(ctx.settings.LoginPassword, u"hash"_qs);
    EXPECT_EQ(db.scalar(u"SELECT contents FROM zSysFunc WHERE Code = 21"_qs).toString(), u"6720"_qs);
    EXPECT_EQ(db.scalar(u"SELECT contents FROM zSysFunc WHERE Code = 23"_qs).toString(), u"16080"_qs);
    // The second load finds rows 21 and 23 already present and writes no copies.
    LoadOperatingSettings(ctx);                         // a second start adds nothing more
    EXPECT_EQ(settingsRows(21), 1);
}

// The offices are inserted out of order. Loading picks the lowest code, and each NextSalesOffice
// moves to the next higher code, wrapping from the highest back to the lowest and updating the
// name as it goes.
TEST_F(OperatingSettingsTest, spaceCyclesThreeOfficesInCodeOrder)
{
    company(u"20100401"_qs, 4);
    ctx.YearDatabase.execute(u"INSERT INTO Eig (Code, Namae) VALUES (5, '南'), (1, '本社'), (2, '北')"_qs);
    LoadOperatingSettings(ctx);
    EXPECT_EQ(ctx.settings.SalesOfficeCode, 1);
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        NextSalesOffice(ctx);
        seen << ctx.settings.SalesOfficeCode;
    }
    EXPECT_EQ(seen, (QList<int>{2, 5, 1}));
    EXPECT_EQ(ctx.settings.SalesOfficeName, u"本社"_qs);
}

// With no offices at all, stepping leaves code 0 and an empty name.
TEST_F(OperatingSettingsTest, noOfficeLeavesCodeZero)
{
    company(u"20100401"_qs, 4);
    LoadOperatingSettings(ctx);
    NextSalesOffice(ctx);
    EXPECT_EQ(ctx.settings.SalesOfficeCode, 0);
    EXPECT_TRUE(ctx.settings.SalesOfficeName.isEmpty());
}

// Only the start month and closing day are set here. The year 2010, tax rate 10 and office 1 are
// what TempStore's default options give back through loading.
TEST(OperatingSettings, aNewStoreGivesItsOptionsBack)
{
    NewStoreOptions o = TempStore::defaultOptions();
    o.startMonth = 1;
    o.closingDay = 20;
    TempStore store(o);
    const OperatingSettings &s = store.ctx.settings;
    EXPECT_EQ(s.FiscalYear, 2010);
    EXPECT_EQ(s.FiscalStartMonth, 1);
    EXPECT_EQ(s.FiscalEndMonth, 12);
    EXPECT_EQ(s.PeriodStart, 201001);
    EXPECT_EQ(s.PeriodEnd, 201012);
    EXPECT_EQ(s.ClosingDay, 20);
    EXPECT_EQ(s.TaxRate, Currency::fromYen(10));
    EXPECT_EQ(s.SalesOfficeCode, 1);
    EXPECT_EQ(s.SalesOfficeName, u"本社"_qs);
    EXPECT_EQ(s.CustomerClass, 1);
    EXPECT_TRUE(s.LoginPassword.isEmpty());
    EXPECT_FALSE(s.PreviewMode);
    EXPECT_TRUE(store.ctx.YearMarkerPresent);
}
