#include "billing/AutomaticPayment.h"
#include "billing/LedgerRun.h"
#include "billing/SlipGeneration.h"
#include "framework/Calendar.h"
#include "support/BillingRows.h"
#include "support/GoldenFile.h"
#include "support/ServerTestDatabase.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

// Two months of a demo office worked through every batch that writes slips and the ledger:
// July and August of fiscal 2020 (two tax rates, level prices with a fraction, contract
// periods that start and end inside a billing period, delivery stops in August), customers
// taxed per invoice and per line with every rounding unit and kind, an opening balance, a
// customer passed over for a line typed by hand, a single customer's run, the automatic
// payment, a recalculation and a deletion of payments. Every table the runs write is pinned
// row by row (a hash of its sorted rows, with its row count) after each stage, together with
// what each run reports: numbering, dates, prices, taxes and the ledger stay exactly as they
// are whatever way the runs reach them.
class DemoMonthTablesTest : public ::testing::Test
{
protected:
    static NewStoreOptions demo()
    {
        NewStoreOptions o = TempStore::defaultOptions();
        o.year = 2020;
        o.demoCustomers = 90;
        return o;
    }

    Database &db() { return store.db(); }

    // The demo's customers all round per yen and cut off: spread every unit and kind, and
    // more customers taxed per line, over them.
    void varyTheBusiness()
    {
        db().execute(u"UPDATE Tor SET HsuType = 1 + Code % 4, Hsu = 1 + (Code / 4) % 3"_qs);
        db().execute(u"UPDATE Tor SET Zeituuchi = 2 WHERE Code % 3 = 0"_qs);
        db().execute(u"UPDATE Tor SET Zeituuchi = 3 WHERE Code % 29 = 0"_qs);
        db().execute(u"UPDATE PatTor SET ZeiFlag = 1 WHERE TorCode % 7 = 0 AND TorNo = 2"_qs);
        // Contract periods that start and end inside July's and August's billing periods, one
        // of a single day, one with a month end beyond the month's last day, one unreadable.
        db().execute(u"UPDATE PatTor SET Keiyaku = '2020071720200809' WHERE TorCode % 5 = 1 AND TorNo = 1"_qs);
        db().execute(u"UPDATE PatTor SET Keiyaku = '2020080420200804' WHERE TorCode % 5 = 2 AND TorNo = 1"_qs);
        db().execute(u"UPDATE PatTor SET Keiyaku = '2020062520200731' WHERE TorCode % 5 = 3 AND TorNo = 2"_qs);
        db().execute(u"UPDATE PatTor SET Keiyaku = '2020073120200931' WHERE TorCode % 5 = 4 AND TorNo = 1"_qs);
        db().execute(u"UPDATE PatTor SET Keiyaku = 'x2020080' WHERE TorCode = 10 AND TorNo = 1"_qs);
        // A line of a product that no longer exists, one of a pattern that does not exist, a
        // customer with only the placeholder row and one whose price level has no price.
        db().execute(u"UPDATE PatTor SET HinCode = '9999999999999' WHERE TorCode = 12 AND TorNo = 1"_qs);
        db().execute(u"UPDATE PatTor SET PatCode = 99 WHERE TorCode = 14 AND TorNo = 1"_qs);
        db().execute(u"DELETE FROM PatTor WHERE TorCode = 16"_qs);
        addPlaceholderContract(db(), 16);
        db().execute(u"UPDATE Tor SET RCode = 7 WHERE Code = 18"_qs);
        // A stop in July of every product, beside the demo's stops in August.
        db().execute(u"INSERT INTO Rusu (TorCode, SDate, EDate, HinCode, Biko) VALUES (20, '2020-07-08', "
                     "'2020-07-12', ' ', ' ')"_qs);
        setOpeningBalance(db(), 21, 7, yen(1234));
        setOpeningBalance(db(), 22, 0, yen(500));
        // Customer 23's August has a line typed by hand already: the run passes it over.
        addSlip(db(), 1, 23, QDate(2020, 8, 1));
        addSlipLine(db(), 1, 1, 23, 8, yen(300));
        // A slip number above the counter (the counter lowered by hand): a new slip never
        // takes it.
        addSlip(db(), 40, 24, QDate(2020, 6, 30));
        addSlipLine(db(), 40, 1, 24, 6, yen(80));
        db().execute(u"UPDATE Eig SET DurNo = 30"_qs);
    }

    static QString generationLine(const GenerationResult &r)
    {
        QString line = u"  period %1..%2 selected %3 generated %4 passed %5 slips %6 lines %7 noProduct %8 "
                       "unpriced %9"_qs.arg(r.periodStart.toString(Qt::ISODate), r.periodEnd.toString(Qt::ISODate))
                           .arg(r.customersSelected).arg(r.customersGenerated).arg(r.customersPassedOver)
                           .arg(r.slips).arg(r.lines).arg(r.linesWithoutProduct).arg(r.unpricedLines);
        line += u" stopped %1 numbers %2..%3 ledger %4/%5/%6 without"_qs.arg(r.stoppedDays)
                    .arg(r.firstSlipNumber).arg(r.nextSlipNumber)
                    .arg(r.ledger.groups).arg(r.ledger.groupsSkipped).arg(r.ledger.linesCleared);
        for (const auto &c : r.customersWithoutSlips)
            line += u' ' + QString::number(c.code);
        return line + u'\n' + r.warnings.join(u'\n') + u'\n';
    }

    void stage(const QString &name)
    {
        log += name + u":\n"_qs + TableDigests(db());
    }

    void generate(int month, int closingDay, int customer = 0)
    {
        log += u"generate %1/%2/%3\n"_qs.arg(month).arg(closingDay).arg(customer)
               + generationLine(GenerateSlips(store.ctx, {month, closingDay, customer}));
    }

    void pay(int month, int closingDay)
    {
        const PaymentResult r = RunPayments(
            store.ctx, {YearOfDate(QDate(2020, month, 1), store.ctx.settings), month, closingDay, 0});
        log += u"pay %1/%2: selected %3 booked %4 topped %5 total %6 numbers %7..%8\n"_qs.arg(month).arg(closingDay)
                   .arg(r.customersSelected).arg(r.booked).arg(r.toppedUp).arg(r.total.toString())
                   .arg(r.firstNumber).arg(r.nextNumber);
    }

    TempStore store{demo()};
    QString log;
};

TEST_F(DemoMonthTablesTest, EveryTableTheMonthWritesIsPinned)
{
    // The golden text holds the rows as a store file keeps them; that the server keeps the same
    // month is the engines' own agreement test.
    RONDO_STORE_FILES_ONLY();
    varyTheBusiness();
    stage(u"before"_qs);
    for (int day : {15, 20, 31})
        generate(7, day);
    stage(u"July generated"_qs);
    pay(7, 0);
    for (int day : {15, 20, 31})
        generate(8, day);
    generate(8, 31, 23); // passed over: the typed line
    generate(9, 20, 5);  // one customer, whatever its own closing day
    stage(u"August generated"_qs);
    const RecalcResult recalc = RecalcMonthSales(store.ctx, 7);
    log += u"recalc 7: headers %1 lines %2 groups %3 restored %4\n"_qs.arg(recalc.headersDeleted)
               .arg(recalc.linesFlagged).arg(recalc.run.groups).arg(recalc.headersRestored);
    pay(8, 20);
    stage(u"July recalculated, August paid"_qs);
    const PaymentDeletionResult deleted = DeleteMonthPayments(store.ctx, 7);
    log += u"payments deleted 7: %1 ledgers %2\n"_qs.arg(deleted.paymentsDeleted).arg(deleted.ledgersUpdated);
    stage(u"July's payments deleted"_qs);
    EXPECT_TRUE(MatchesGoldenFile(log, QStringLiteral(RONDO_TEST_DATA "/billing/demo-month-tables.txt")));
}

} // namespace
