/*
 * Checks two StoreInit parts: the eight-digit fiscal period texts derived from a start year and
 * month, and the demo business that a new store is seeded with. The second test builds a TempStore
 * with 300 demo customers and seed 42, then reads Hin, Pat, Tor and PatTor back through
 * Database::scalar, a Recordset walk and a Statement step loop, and asserts the stored forms of
 * codes, routes and contract periods.
 */
#include "store/Recordset.h"
#include "store/Statement.h"
#include "store/StoreInit.h"
#include "support/TempStore.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

TEST(StoreInit, FiscalPeriodTexts)
{
    // Each case gives a start year and month and the expected first and last day texts; e.g. year
    // 2010 month 12 runs twelve months to 20111130, the day before the same month a year later.
    struct Case { int year, month; const char16_t *start, *end; };
    const Case cases[] = {
        {2010, 4, u"20100401", u"20110331"},
        {2010, 1, u"20100101", u"20101231"},
        {2011, 3, u"20110301", u"20120229"}, // ends in a leap February
        {2010, 12, u"20101201", u"20111130"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StoreInit::periodStartText(c.year, c.month), QString::fromUtf16(c.start));
        EXPECT_EQ(StoreInit::periodEndText(c.year, c.month), QString::fromUtf16(c.end));
    }
}

TEST(StoreInit, DemoBusinessKeepsTheStoredForms)
{
    NewStoreOptions o = TempStore::defaultOptions();
    o.demoCustomers = 300;
    o.seed = 42;
    TempStore store(o);
    Database &db = store.db();

    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hin"_qs).toInt(), 12);
    // All 12 products must have 13-character codes.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hin WHERE length(Code) <> 13"_qs).toInt(), 0);
    // Distinct count minus total count is zero only when no two patterns share a KohaiType.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT KohaiType) - COUNT(*) FROM Pat"_qs).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Pat WHERE length(KohaiType) <> 14"_qs).toInt(), 0);

    // Customers: class 1, closing days 15/20/31 all used, price ranks 0..5, tax notice 1 or 2.
    QSet<int> closing, ranks, notices;
    // Ordering by CkuCode and then Seikyu is what lets the loop below notice each district change
    // and expect the route sequence to start again.
    Recordset tor(db, u"SELECT * FROM Tor ORDER BY CkuCode, Seikyu"_qs);
    EXPECT_EQ(tor.recordCount(), 300);
    // district starts at -1 so that the first row, whatever its CkuCode, begins a new district and
    // resets route.
    int district = -1, route = 0;
    for (; !tor.eof(); tor.moveNext()) {
        EXPECT_EQ(tor.field(u"TbnCode"_qs).toInt(), 1);
        EXPECT_EQ(tor.field(u"KeishoCode"_qs).toInt(), 1);
        closing << tor.field(u"Sime"_qs).toInt();
        ranks << tor.field(u"RCode"_qs).toInt();
        notices << tor.field(u"Zeituuchi"_qs).toInt();
        // Route numbers 10, 20, ... within each district.
        if (tor.field(u"CkuCode"_qs).toInt() != district) {
            district = tor.field(u"CkuCode"_qs).toInt();
            route = 0;
        }
        route += 10;
        EXPECT_EQ(tor.field(u"Seikyu"_qs).toInt(), route);
    }
    // Sets keep each distinct value once, so these compare which values occur, not how often; a
    // closing day that no customer uses fails the test.
    EXPECT_EQ(closing, (QSet<int>{15, 20, 31}));
    EXPECT_EQ(ranks, (QSet<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(notices, (QSet<int>{1, 2}));

    // Contract lines: 1 to 5 a customer numbered from 1, existing products and patterns,
    // a period of two eight-digit dates or one blank.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM (SELECT TorCode, COUNT(*) AS n, MAX(TorNo) AS m FROM PatTor"
                        u" GROUP BY TorCode) AS lines WHERE n < 1 OR n > 5 OR m <> n"_qs).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT TorCode) FROM PatTor"_qs).toInt(), 300);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PatTor WHERE HinCode NOT IN (SELECT Code FROM Hin)"
                        u" OR PatCode NOT IN (SELECT Code FROM Pat)"_qs).toInt(), 0);
    // The pattern only bounds the digits: the start lies in 2010 and the end year in 2000 to 2019.
    // Because both halves are YYYYMMDD, the string comparison on the next lines then requires the
    // end to be on or after the start.
    static const QRegularExpression period(u"^2010[01][0-9][0-3][0-9]20[01][0-9][01][0-9][0-3][0-9]$"_qs);
    Statement periods(db, u"SELECT Keiyaku FROM PatTor WHERE Keiyaku <> ' '"_qs);
    while (periods.step()) {
        const QString p = periods.column(0).toString();
        EXPECT_TRUE(period.match(p).hasMatch() && p.left(8) <= p.mid(8)) << p.toStdString();
    }
    // This keeps the loop above from passing vacuously when every contract has the blank period.
    EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM PatTor WHERE Keiyaku <> ' '"_qs).toInt(), 0);
}
