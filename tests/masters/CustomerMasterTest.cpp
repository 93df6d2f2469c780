#include "masters/CustomerMaster.h"

#include "store/StoreError.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace {

class CustomerMasterTest : public ::testing::Test
{
protected:
    void addCustomer(long long code, long long district, long long route)
    {
        db.execute(u"INSERT INTO Tor (Code, TbnCode, Namae, CkuCode, Seikyu) VALUES (?, 1, ?, ?, ?)"_qs,
                   {code, u"客"_qs + QString::number(code), district, route});
    }

    // Every row of the customer in the tables that carry a customer code.
    int rowsOf(long long code)
    {
        int n = db.scalar(u"SELECT COUNT(*) FROM Tor WHERE Code = ?"_qs, {code}).toInt();
        for (const char16_t *table : {u"PatTor", u"Dur", u"Dud", u"Dny", u"Tto", u"TtoD", u"SyokiZan", u"Nou"})
            n += db.scalar(u"SELECT COUNT(*) FROM "_qs + QString::fromUtf16(table) + u" WHERE TorCode = ?"_qs, {code})
                     .toInt();
        return n;
    }

    // A customer with a contract, a month of slips, a payment, a ledger and an opening balance.
    void addBusiness(long long code, int firstSlip)
    {
        addCustomer(code, 1, 10);
        db.execute(u"INSERT INTO PatTor (TorCode, TorNo, HinCode) VALUES (?, 1, '0000000000123')"_qs, {code});
        for (int i = 0; i < 2; ++i) {
            db.execute(u"INSERT INTO Dur (Dno, EigCode, TorCode, Kubun) VALUES (?, 1, ?, 0)"_qs, {firstSlip + i, code});
            db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, TorCode, HinCode) VALUES (?, 1, 1, ?, '0000000000123')"_qs,
                       {firstSlip + i, code});
        }
        db.execute(u"INSERT INTO Dny (Dno, Eda, EigCode, TorCode, Kubun) VALUES (?, 1, 1, ?, 1)"_qs, {firstSlip, code});
        db.execute(u"INSERT INTO Tto (TorCode, NouCode, EigCode) VALUES (?, 0, 1)"_qs, {code});
        for (int m = 0; m <= 12; ++m)
            db.execute(u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo) VALUES (?, 0, 1, ?)"_qs, {code, m});
        db.execute(u"INSERT INTO SyokiZan (TorCode, Getudo, Zan) VALUES (?, 0, 0)"_qs, {code});
        db.execute(u"INSERT INTO Nou (TorCode, Code, Namae) VALUES (?, 1, '本店')"_qs, {code});
    }

    TempStore store;
    Database &db = store.db();
};

TEST_F(CustomerMasterTest, routeNumberProposalIsTheDistrictsHighestPlusTen)
{
    addCustomer(1, 3, 10);
    addCustomer(2, 3, 35);
    addCustomer(3, 3, 20);
    addCustomer(4, 4, 900); // another district does not count
    EXPECT_EQ(ProposeRouteNumber(db, 3), 45);
    EXPECT_EQ(ProposeRouteNumber(db, 7), 10);
}

TEST_F(CustomerMasterTest, nextCodeAndSales)
{
    EXPECT_EQ(NextCustomerCode(db), 1);
    addCustomer(41, 1, 10);
    addCustomer(7, 1, 20);
    EXPECT_EQ(NextCustomerCode(db), 42);

    EXPECT_FALSE(CustomerHasSales(db, 41));
    db.execute(u"INSERT INTO Dny (Dno, Eda, EigCode, TorCode) VALUES (1, 1, 1, 41)"_qs);
    EXPECT_TRUE(CustomerHasSales(db, 41)); // a payment alone counts
    db.execute(u"INSERT INTO Dur (Dno, EigCode, TorCode) VALUES (1, 1, 7)"_qs);
    EXPECT_TRUE(CustomerHasSales(db, 7));
}

TEST_F(CustomerMasterTest, deleteLeavesNoRowOfTheCustomerAndKeepsTheOthers)
{
    addBusiness(5, 100);
    addBusiness(6, 200);
    ASSERT_GT(rowsOf(5), 20);
    const int others = rowsOf(6);

    EXPECT_TRUE(DeleteCustomer(db, 5));
    EXPECT_EQ(rowsOf(5), 0);
    EXPECT_EQ(rowsOf(6), others);
    EXPECT_FALSE(DeleteCustomer(db, 5));
}

TEST_F(CustomerMasterTest, aFailureInTheMiddleDeletesNothing)
{
    addBusiness(5, 100);
    const int before = rowsOf(5);
    // The ledger refuses to lose a row half-way through the cascade.
    db.execute(u"CREATE TRIGGER keep_ledger BEFORE DELETE ON TtoD BEGIN SELECT RAISE(ABORT, 'locked'); END"_qs);
    EXPECT_THROW(DeleteCustomer(db, 5), StoreError);
    EXPECT_EQ(rowsOf(5), before);
}

} // namespace
