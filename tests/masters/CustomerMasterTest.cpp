/*
 * Tests the customer master functions against a temporary store: route number proposals, the next
 * code, the sales check, the cascading delete, record checks, saving with renumbering and the
 * company account lookup. The fixture writes rows straight into Tor and the tables keyed by
 * TorCode. rowsOf sums one customer's rows over all of those tables, so a delete can be judged by
 * totals before and after. Google Test builds a new fixture for each TEST_F, so each test starts
 * with its own TempStore.
 */
#include "masters/CustomerMaster.h"

#include "store/StoreError.h"
#include "support/InjectedFailure.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace {

class CustomerMasterTest : public ::testing::Test
{
protected:
    // Only the district (CkuCode) and the route number (Seikyu) vary between calls; the class code
    // is 1 and the name is built from the code.
    void addCustomer(long long code, long long district, long long route)
    {
        db.execute(u"INSERT INTO Tor (Code, TbnCode, Namae, CkuCode, Seikyu) VALUES (?, 1, ?, ?, ?)"_qs,
                   {code, u"客"_qs + QString::number(code), district, route});
    }

    // Every row of the customer in the tables that carry a customer code.
    int rowsOf(long long code)
    {
        // Tor is counted by Code, since it is the one table whose customer column is not TorCode.
        int n = db.scalar(u"SELECT COUNT(*) FROM Tor WHERE Code = ?"_qs, {code}).toInt();
        // These are the eight tables addBusiness fills, so a customer's whole footprint is
        // counted.
        for (const char16_t *table : {u"PatTor", u"Dur", u"Dud", u"Dny", u"Tto", u"TtoD", u"SyokiZan", u"Nou"})
            n += db.scalar(u"SELECT COUNT(*) FROM "_qs + QString::fromUtf16(table) + u" WHERE TorCode = ?"_qs, {code})
                     .toInt();
        return n;
    }

    // A customer with a contract, a month of slips, a payment, a ledger and an opening balance.
    void addBusiness(long long code, int firstSlip)
    {
        // Each call adds 23 rows: 1 Tor, 1 PatTor, 2 Dur, 2 Dud, 1 Dny, 1 Tto, 13 TtoD, 1 SyokiZan
        // and 1 Nou.
        addCustomer(code, 1, 10);
        db.execute(u"INSERT INTO PatTor (TorCode, TorNo, HinCode) VALUES (?, 1, '0000000000123')"_qs, {code});
        for (int i = 0; i < 2; ++i) {
            // Slips are numbered firstSlip and firstSlip + 1, so two customers seeded with 100 and
            // 200 never share a Dno.
            db.execute(u"INSERT INTO Dur (Dno, EigCode, TorCode, Kubun) VALUES (?, 1, ?, 0)"_qs, {firstSlip + i, code});
            db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, TorCode, HinCode) VALUES (?, 1, 1, ?, '0000000000123')"_qs,
                       {firstSlip + i, code});
        }
        db.execute(u"INSERT INTO Dny (Dno, Eda, EigCode, TorCode, Kubun) VALUES (?, 1, 1, ?, 1)"_qs, {firstSlip, code});
        db.execute(u"INSERT INTO Tto (TorCode, NouCode, EigCode) VALUES (?, 0, 1)"_qs, {code});
        // Months 0 through 12 inclusive give 13 ledger rows.
        for (int m = 0; m <= 12; ++m)
            db.execute(u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo) VALUES (?, 0, 1, ?)"_qs, {code, m});
        db.execute(u"INSERT INTO SyokiZan (TorCode, Getudo, Zan) VALUES (?, 0, 0)"_qs, {code});
        db.execute(u"INSERT INTO Nou (TorCode, Code, Namae) VALUES (?, 1, '本店')"_qs, {code});
    }

    // store is declared before db, so it is built first and db can bind to its database.
    TempStore store;
    Database &db = store.db();
};

// In district 3 the highest route is 35, so the proposal is 35 + 10 = 45. District 7 has no
// customer and gets 10.
TEST_F(CustomerMasterTest, routeNumberProposalIsTheDistrictsHighestPlusTen)
{
    addCustomer(1, 3, 10);
    addCustomer(2, 3, 35);
    addCustomer(3, 3, 20);
    addCustomer(4, 4, 900); // another district does not count
    EXPECT_EQ(ProposeRouteNumber(db, 3), 45);
    EXPECT_EQ(ProposeRouteNumber(db, 7), 10);
}

// The next code follows the highest code and not the count: with 41 and 7 stored it is 42, not 3.
TEST_F(CustomerMasterTest, nextCodeAndSales)
{
    EXPECT_EQ(NextCustomerCode(db), 1);
    addCustomer(41, 1, 10);
    addCustomer(7, 1, 20);
    EXPECT_EQ(NextCustomerCode(db), 42);

    // Customer 41 has no slip yet, so this is false until the Dny row below is added.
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
    // 23 rows are expected here (see addBusiness), so more than 20 shows the seeding worked.
    ASSERT_GT(rowsOf(5), 20);
    const int others = rowsOf(6);

    // A second delete of the same code returns false because nothing is left to remove.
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
    InjectFailure(db, u"keep_ledger"_qs, u"BEFORE DELETE"_qs, u"TtoD"_qs);
    // The trigger stops the delete partway through, and the unchanged count shows the rows already
    // deleted come back.
    EXPECT_THROW(DeleteCustomer(db, 5), StoreError);
    EXPECT_EQ(rowsOf(5), before);
}

// A plain TEST with no fixture, since the record check reads no store.
TEST(CustomerMaster, rulesBeforeASaveNameTheirField)
{
    // This baseline passes every rule; each case below changes one field of a copy of it.
    CustomerRecord ok;
    ok.Sime = 20;
    ok.TbnCode = 1;
    ok.CkuCode = 0; // a district with code 0 is chosen all the same
    ok.RCode = 5;
    EXPECT_FALSE(CheckCustomerRecord(ok));

    struct Case
    {
        const char *name;
        // A captureless lambda converts to this plain function pointer.
        void (*change)(CustomerRecord &);
        CustomerProblem::Field field;
        const char16_t *message;
    };
    const Case cases[] = {
        {"no closing day", [](CustomerRecord &c) { c.Sime = 0; }, CustomerProblem::ClosingDay,
         u"締日が記入されてません。"},
        {"no class", [](CustomerRecord &c) { c.TbnCode.reset(); }, CustomerProblem::Class,
         u"分類コードが設定されていません。"},
        {"no district", [](CustomerRecord &c) { c.CkuCode.reset(); }, CustomerProblem::District,
         u"地区コードが設定されていません。"},
        {"rank above 5", [](CustomerRecord &c) { c.RCode = 6; }, CustomerProblem::Rank,
         u"ランクは 0 から 5 までの数字で入れて下さい。"},
        {"negative rank", [](CustomerRecord &c) { c.RCode = -1; }, CustomerProblem::Rank,
         u"ランクは 0 から 5 までの数字で入れて下さい。"},
        // The closing day is asked first, as the screen asks it.
        {"nothing at all", [](CustomerRecord &c) { c = CustomerRecord(); }, CustomerProblem::ClosingDay,
         u"締日が記入されてません。"},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy of ok, so one case's change never carries into the
        // next.
        CustomerRecord r = ok;
        c.change(r);
        const std::optional<CustomerProblem> problem = CheckCustomerRecord(r);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->field, c.field) << c.name;
        EXPECT_EQ(problem->message, QString::fromUtf16(c.message)) << c.name;
    }
}

TEST_F(CustomerMasterTest, saveAddsChangesAndRenumbersACodeTakenMeanwhile)
{
    CustomerRecord c;
    c.Code = 7;
    c.TbnCode = 1;
    c.CkuCode = 2;
    c.Namae = u"山田"_qs;
    c.Sime = 20;
    c.UMax = Currency::fromYen(50000);
    // Code 7 is still free, so the new customer keeps it and renumbered is false.
    const CustomerSaved added = SaveCustomer(db, c, RecordMode::New);
    EXPECT_EQ(added.code, 7);
    EXPECT_FALSE(added.renumbered);
    EXPECT_EQ(db.scalar(u"SELECT Sime FROM Tor WHERE Code = 7"_qs).toInt(), 20);
    EXPECT_EQ(db.scalar(u"SELECT UMax FROM Tor WHERE Code = 7"_qs).toCurrency(), Currency::fromYen(50000));
    // An empty text is stored as one blank, as every screen stores it.
    EXPECT_EQ(db.scalar(u"SELECT Tel FROM Tor WHERE Code = 7"_qs).toString(), u" "_qs);

    c.Namae = u"山田商店"_qs;
    // An edit of an existing code updates that row in place; the count below stays 1.
    EXPECT_FALSE(SaveCustomer(db, c, RecordMode::Edit).renumbered);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 7"_qs).toString(), u"山田商店"_qs);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 1);

    // A new customer typed as 7 while another window saved 7: the next free code.
    c.Namae = u"新しい客"_qs;
    // New mode with code 7 already stored moves the record to 8 (highest 7 + 1) and leaves row 7
    // as it was.
    const CustomerSaved moved = SaveCustomer(db, c, RecordMode::New);
    EXPECT_TRUE(moved.renumbered);
    EXPECT_EQ(moved.code, 8);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 7"_qs).toString(), u"山田商店"_qs);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 8"_qs).toString(), u"新しい客"_qs);

    // A shown customer deleted meanwhile is added again by its save.
    db.execute(u"DELETE FROM Tor WHERE Code = 8"_qs);
    c.Code = 8;
    // An edit whose row is missing inserts it again, still under the shown code 8.
    EXPECT_FALSE(SaveCustomer(db, c, RecordMode::Edit).renumbered);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Tor WHERE Code = 8"_qs).toInt(), 1);
}

TEST_F(CustomerMasterTest, bankCodeNamesOneOfTheFourCompanyAccounts)
{
    // koza1 is stored with blanks around it, and the expected "1234567" shows the lookup trims
    // them.
    db.execute(u"UPDATE Com SET koza1 = ' 1234567 ', koza4 = '7654321'"_qs);
    // Bank 2, which the update leaves as it was, is expected empty, and so are 0, 5 and -1, which
    // lie outside 1 to 4.
    const struct { long long bank; const char16_t *account; } cases[] = {
        {1, u"1234567"}, {4, u"7654321"}, {2, u""}, {0, u""}, {5, u""}, {-1, u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompanyAccountOfBank(db, c.bank), QString::fromUtf16(c.account)) << c.bank;
}

} // namespace
