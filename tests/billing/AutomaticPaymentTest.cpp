/*
 * Tests automatic payment. RunPayments and RunAllCustomers book one Dny slip per selected customer
 * for what the month's invoice still owes. Each slip is posted into the customer ledger under the
 * customer's collection method, and the office's slip counter moves past it. PaymentMonthOf turns
 * a request's year field and month into a ledger month key. CheckPaymentRequest refuses requests
 * the run also refuses. The fixture adds customers, posts sales with PostCustomerMonth and then
 * runs. billingHash compares the four billing tables before and after a run that fails or is
 * refused.
 */
#include "billing/AutomaticPayment.h"
#include "billing/BillingLedger.h"
#include "billing/CustomerLedger.h"
#include "framework/SlipCounters.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace BillingRows;

namespace {

// Fiscal 2010 from April (201004 to 201103), office 1, customer class 1.
class AutomaticPaymentTest : public ::testing::Test
{
public:
    Database &db() { return store.db(); }

    // A customer of class 1 with its collection method and route number.
    void customer(int code, int closingDay, int paymentKind, int staff = 3, int route = 0, int classCode = 1)
    {
        // addCustomer has no fields for the collection method or route, so a second statement
        // writes them into Tor.
        addCustomer(db(), {.code = code, .closingDay = closingDay, .classCode = classCode, .staff = staff,
                           .name = u"得意先%1"_qs.arg(code)});
        db().execute(u"UPDATE Tor SET Shicode = ?, Seikyu = ? WHERE Code = ?"_qs, {paymentKind, route, code});
    }

    // Sales and tax posted into a month of the customer's ledger.
    void sales(int code, int monthKey, long long amount, long long tax)
    {
        LedgerAmounts a;
        a.Gaku = yen(amount);
        a.Zeigaku = yen(tax);
        PostCustomerMonth(store.ctx, code, 1, a, monthKey, 1, 1);
    }

    // When no year field is given, it is derived for a fiscal year from April 2010. January to
    // March get 2011 and the other months 2010, so pay(3, 31) sends 2011/3 and pay(6, 20) sends
    // 2010/6. Customer 0 asks for all customers.
    PaymentResult pay(int month, int closingDay, int code = 0, int yearField = 0)
    {
        PaymentRequest r;
        r.yearField = yearField ? yearField : (month < 4 ? 2011 : 2010);
        r.month = month;
        r.closingDay = closingDay;
        r.customer = code;
        return RunPayments(store.ctx, r);
    }

    // Counts the customer's payment slips over every month, so it catches a second slip in any
    // month.
    int payments(int code) { return count(db(), u"SELECT COUNT(*) FROM Dny WHERE TorCode = ?"_qs, code); }

    // Hashes the office, slip, ledger header and ledger row tables. An equal hash shows a run
    // changed none of them.
    QByteArray billingHash() { return TablesHash(db(), {u"Eig"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs}); }

    TempStore store;
};

// One row of the month table: fiscal start month, the request's year field and month, whether it
// is accepted, and the expected month key and calendar year.
struct MonthCase
{
    const char *name;
    int startMonth;
    int yearField;
    int month;
    bool valid;
    int key;
    int year;
};

void PrintTo(const MonthCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaymentMonthTest : public ::testing::TestWithParam<MonthCase>
{
};

TEST_P(PaymentMonthTest, MonthKeyAndCalendarMonth)
{
    const MonthCase &c = GetParam();
    OperatingSettings s;
    s.FiscalYear = 2010;
    s.FiscalStartMonth = c.startMonth;
    // The end month is the one before the start: start 4 gives (4 + 10) % 12 + 1 = 3, and start 1
    // gives 11 % 12 + 1 = 12.
    s.FiscalEndMonth = (c.startMonth + 10) % 12 + 1;
    s.PeriodStart = 2010 * 100 + c.startMonth;
    // The period ends in 2010 only for a January start; otherwise it runs into 2011.
    s.PeriodEnd = (c.startMonth == 1 ? 2010 : 2011) * 100 + s.FiscalEndMonth;
    // The braces are a request: year field, month, closing day 20 and customer 0.
    const std::optional<PaymentMonth> m = PaymentMonthOf({c.yearField, c.month, 20, 0}, s);
    ASSERT_EQ(m.has_value(), c.valid);
    if (!m)
        return;
    EXPECT_EQ(m->monthKey, c.key);
    EXPECT_EQ(m->year, c.year);
    EXPECT_EQ(m->month, c.month);
}

// In the start year, the month just before the fiscal start is accepted as key 0, for example
// March 2010 with an April start. Months before that are refused, as are months past the period
// end and requests a year early. Every other accepted month keeps its calendar month as its key.
INSTANTIATE_TEST_SUITE_P(
    Months, PaymentMonthTest,
    ::testing::Values(MonthCase{"AprilStartJune", 4, 2010, 6, true, 6, 2010},
                      MonthCase{"AprilStartFiscalEndMarch", 4, 2011, 3, true, 3, 2011},
                      MonthCase{"AprilStartMarchBeforeIsMonthZero", 4, 2010, 3, true, 0, 2010},
                      MonthCase{"AprilStartFebruaryBeforeRefused", 4, 2010, 2, false, 0, 0},
                      MonthCase{"AprilStartAfterYearEndRefused", 4, 2011, 4, false, 0, 0},
                      MonthCase{"AprilStartYearBeforeRefused", 4, 2009, 3, false, 0, 0},
                      MonthCase{"JanuaryStartDecember", 1, 2010, 12, true, 12, 2010},
                      MonthCase{"JanuaryStartDecemberBeforeIsMonthZero", 1, 2009, 12, true, 0, 2009}),
    [](const auto &info) { return std::string(info.param.name); });

// With EraDisplay set to 1, the year field is read in era years. Here 22 gives 2010, and March of
// that year field gives key 0.
TEST(PaymentMonthEraTest, TheYearFieldInEraYears)
{
    OperatingSettings s;
    s.FiscalYear = 2010;
    s.FiscalStartMonth = 4;
    s.FiscalEndMonth = 3;
    s.PeriodStart = 201004;
    s.PeriodEnd = 201103;
    s.EraDisplay = 1;
    const std::optional<PaymentMonth> june = PaymentMonthOf({22, 6, 20, 0}, s);
    ASSERT_TRUE(june);
    EXPECT_EQ(june->year, 2010);
    EXPECT_EQ(june->monthKey, 6);
    const std::optional<PaymentMonth> march = PaymentMonthOf({22, 3, 20, 0}, s);
    ASSERT_TRUE(march);
    EXPECT_EQ(march->monthKey, 0);
    EXPECT_FALSE(PaymentMonthOf({2010, 6, 20, 0}, s)); // a western year where era years are shown
}

TEST_F(AutomaticPaymentTest, BooksTheBilledAmountAsASlipAndPostsItAsTheCollectionMethod)
{
    // Collection method 3 and staff 7. The May sales carry into June's bill, which is 2000 + 200 +
    // 1000 + 100 = 3300.
    customer(1, 20, 3, 7);
    sales(1, 5, 2000, 200);  // month 5: brought forward into 6
    sales(1, 6, 1000, 100);
    // Setting the office counter to 40 makes the first slip 40; the run leaves the counter at 41.
    db().execute(u"UPDATE Eig SET DnyNo = 40 WHERE Code = 1"_qs);

    const PaymentResult r = pay(6, 20);
    EXPECT_EQ(r.booked, 1);
    EXPECT_EQ(r.total, yen(3300));
    EXPECT_EQ(r.firstNumber, 40);
    EXPECT_EQ(r.nextNumber, 41);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dny"_qs, 1), 41);

    // The slip takes branch 1, the June closing date, staff 7 from the customer, Kubun 3 from the
    // collection method, month key 6, office 1 and the fixed note text.
    Statement q = db().prepare(u"SELECT Dno, Eda, Hizuke, TanCode, TbnCode, TorCode, NouCode, Kubun, Ngaku, NNo, "
                               "Getudo, EigCode, Nnaiyo FROM Dny"_qs);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toInt(), 40);
    EXPECT_EQ(q.column(1).toInt(), 1);
    EXPECT_EQ(q.column(2).toString(), u"2010-06-20"_qs);
    EXPECT_EQ(q.column(3).toInt(), 7);
    EXPECT_EQ(q.column(4).toInt(), 1);
    EXPECT_EQ(q.column(5).toInt(), 1);
    EXPECT_EQ(q.column(6).toInt(), 0);
    EXPECT_EQ(q.column(7).toInt(), 3);
    EXPECT_EQ(q.column(8).toCurrency(), yen(3300));
    EXPECT_EQ(q.column(9).toInt(), 0);
    EXPECT_EQ(q.column(10).toInt(), 6);
    EXPECT_EQ(q.column(11).toInt(), 1);
    EXPECT_EQ(q.column(12).toString(), u"自動入金"_qs);
    EXPECT_FALSE(q.step());

    // Method 3 posts the 3300 into the Furikomi column and the receipt total, leaving Genkin at
    // zero.
    EXPECT_EQ(ledger(db(), 1, 6, u"Furikomi"_qs), yen(3300));
    EXPECT_EQ(ledger(db(), 1, 6, u"NTotal"_qs), yen(3300));
    EXPECT_EQ(ledger(db(), 1, 6, u"Genkin"_qs), yen(0));
    // With June paid, July brings nothing forward and the header balance is zero.
    EXPECT_EQ(ledger(db(), 1, 7, u"Zenkaigaku"_qs), yen(0));
    EXPECT_EQ(headerBalance(db(), 1), yen(0));
}

// What a run books for one customer (closing day 20, cash) after what happened before it:
// never more than is still owed on the month's invoice.
struct PaymentCase
{
    // Prepares the store before the run under test.
    const char *name;
    // The run's month and closing day, plus 0 for all customers or a single customer code.
    std::function<void(AutomaticPaymentTest &)> before;
    int month;
    int closingDay;
    int customer;
    // The one result counter expected to be 1; every other counter must be 0.
    PaymentOutcome outcome;
    std::vector<long long> slips; // the customer's payment slips afterwards, by number
    long long noted;              // the note's amount (Overpaid) or later month (LaterMonthPaid)
};

void PrintTo(const PaymentCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaymentCaseTest : public AutomaticPaymentTest, public ::testing::WithParamInterface<PaymentCase>
{
};

TEST_P(PaymentCaseTest, BooksOnlyWhatIsStillOwed)
{
    const PaymentCase &c = GetParam();
    customer(1, 20, 1);
    c.before(*this);
    const PaymentResult r = pay(c.month, c.closingDay, c.customer);

    // The counters are listed in the enum's order, because each index is compared with the outcome
    // cast to int.
    const int counted[] = {r.booked, r.toppedUp, r.alreadyPaid, r.overpaid, r.nothingToPay, r.otherClosingDay,
                           r.laterMonthPaid};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(counted[i], i == static_cast<int>(c.outcome) ? 1 : 0) << "outcome " << i;
    std::vector<long long> slips;
    Statement q = db().prepare(u"SELECT Ngaku FROM Dny WHERE TorCode = 1 ORDER BY Dno"_qs);
    while (q.step())
        slips.push_back(q.column(0).toCurrency().toWholeYen());
    EXPECT_EQ(slips, c.slips);

    // Only these three outcomes leave a note; booked, topped-up, already-paid and nothing-to-pay
    // results leave none.
    const bool noted = c.outcome == PaymentOutcome::Overpaid || c.outcome == PaymentOutcome::OtherClosingDay
                       || c.outcome == PaymentOutcome::LaterMonthPaid;
    ASSERT_EQ(r.notes.size(), noted ? 1u : 0u);
    if (!noted)
        return;
    const PaymentNote &note = r.notes.front();
    EXPECT_EQ(note.customer, 1);
    EXPECT_EQ(note.outcome, c.outcome);
    if (c.outcome == PaymentOutcome::Overpaid) {
        EXPECT_EQ(note.amount, yen(c.noted));
    }
    if (c.outcome == PaymentOutcome::LaterMonthPaid) {
        EXPECT_EQ(note.laterMonthKey, c.noted);
    }
    // Each note's message begins with the customer code and name.
    EXPECT_TRUE(note.message().startsWith(u"得意先 1 得意先1: "_qs)) << note.message().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentCaseTest,
    ::testing::Values(
        PaymentCase{"FirstRunBooksTheMonthsBill", [](auto &t) { t.sales(1, 6, 1000, 100); }, 6, 20, 0,
                    PaymentOutcome::Booked, {1100}, 0},
        PaymentCase{"RepeatBooksNothing",
                    [](auto &t) {
                        t.sales(1, 6, 1000, 100);
                        t.pay(6, 20);
                    },
                    6, 20, 0, PaymentOutcome::AlreadyPaid, {1100}, 0},
        PaymentCase{"RiseBooksTheDifference",
                    [](auto &t) {
                        t.sales(1, 6, 1000, 100);
                        t.pay(6, 20);
                        t.sales(1, 6, 500, 50);
                    },
                    6, 20, 0, PaymentOutcome::ToppedUp, {1100, 550}, 0},
        PaymentCase{"FallBooksNothingAndIsNoted",
                    [](auto &t) {
                        t.sales(1, 6, 1500, 150);
                        t.pay(6, 20);
                        t.sales(1, 6, -500, -50);
                    },
                    6, 20, 0, PaymentOutcome::Overpaid, {1650}, 550},
        PaymentCase{"ARunOfAnotherClosingDayBooksNothing", [](auto &t) { t.sales(1, 5, 1000, 100); }, 5, 25, 1,
                    PaymentOutcome::OtherClosingDay, {}, 0},
        PaymentCase{"ClosingDayZeroPaysEveryCustomer", [](auto &t) { t.sales(1, 5, 1000, 100); }, 5, 0, 1,
                    PaymentOutcome::Booked, {1100}, 0},
        PaymentCase{"AnEarlierMonthAfterALaterOneBooksNothing",
                    [](auto &t) {
                        t.sales(1, 4, 4000, 400);
                        t.sales(1, 5, 1000, 100);
                        t.pay(5, 20); // May's bill carries April's 4,400
                    },
                    4, 20, 0, PaymentOutcome::LaterMonthPaid, {5500}, 5},
        PaymentCase{"AnotherMonthPaidByHandDoesNotStopTheRun",
                    [](auto &t) {
                        t.sales(1, 4, 4000, 400);
                        ReplaceMonthPayments(t.store.ctx, 1, 5, yen(300)); // typed in the billing ledger
                    },
                    4, 20, 0, PaymentOutcome::Booked, {300, 4400}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// After April is refused, June still brings nothing forward and the header balance stays zero, so
// April's amount is not owed a second time.
TEST_F(AutomaticPaymentTest, AfterAnEarlierMonthIsRefusedTheYearCarriesNothingTwice)
{
    customer(1, 20, 1);
    sales(1, 4, 4000, 400);
    sales(1, 5, 1000, 100);
    pay(5, 20);
    pay(4, 20);
    // April's bill was paid with May's: nothing is owed, nothing is paid twice.
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(0));
    EXPECT_EQ(headerBalance(db(), 1), yen(0));
}

// Three customers whose June bill is zero or below.
TEST_F(AutomaticPaymentTest, NoSlipForAnAmountOfZeroOrBelow)
{
    customer(1, 20, 1); // no ledger at all
    customer(2, 20, 1); // a credit: receipts above the sales carried into the month
    // May's 100 of sales against 300 of cash leaves June with a credit of 200.
    sales(2, 5, 100, 0);
    LedgerAmounts paid;
    paid.Genkin = yen(300);
    PostCustomerMonth(store.ctx, 2, 1, paid, 5, 1, 1);
    customer(3, 20, 1); // exactly nothing: sales and a credit note cancel out
    sales(3, 6, 0, 0);

    const PaymentResult r = pay(6, 20);
    EXPECT_EQ(r.customersSelected, 3);
    EXPECT_EQ(r.booked, 0);
    EXPECT_EQ(r.nothingToPay, 3);
    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM Dny WHERE EigCode = ?"_qs, 1), 0);
    // With no slip booked, the counter has not moved from the first number the run would have
    // used.
    EXPECT_EQ(ReadSlipCounter(db(), u"Dny"_qs, 1), r.firstNumber);
}

// Only class 1 customers closing on the 20th are taken, ordered by staff and then by route.
TEST_F(AutomaticPaymentTest, ClosingDaySelectsOnlyThatGroupOfTheClassByStaffThenRoute)
{
    customer(1, 20, 1, 2, 5);
    customer(2, 20, 1, 1, 9);
    customer(3, 20, 1, 2, 1);
    customer(4, 25, 1, 1, 1);       // another closing day
    customer(5, 20, 1, 1, 1, 2);    // another class
    for (int c = 1; c <= 5; ++c)
        sales(c, 6, 100 * c, 0);

    std::vector<int> shown;
    PaymentRequest request{2010, 6, 20, 0};
    PaymentProgress progress;
    // Receives each selected customer's code as the run reaches it.
    progress.customer = [&](int code, const QString &) { shown.push_back(code); };
    const PaymentResult r = RunAllCustomers(store.ctx, request, progress);
    EXPECT_EQ(r.customersSelected, 3);
    // Customer 2 (staff 1, route 9) comes before customer 3 (staff 2, route 1), which comes before
    // customer 1 (staff 2, route 5). Slip numbers follow the same order.
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1}));
    std::vector<int> byNumber;
    Statement q = db().prepare(u"SELECT TorCode FROM Dny ORDER BY Dno"_qs);
    while (q.step())
        byNumber.push_back(q.column(0).toInt());
    EXPECT_EQ(byNumber, (std::vector<int>{2, 3, 1}));
}

// With closing day 0, each slip is dated on its customer's own closing day.
TEST_F(AutomaticPaymentTest, ClosingDayZeroDatesEachPaymentOnItsOwnClosingDay)
{
    customer(1, 20, 1);
    customer(2, 31, 1);
    customer(3, 0, 1); // no closing day kept: the month's end
    for (int c = 1; c <= 3; ++c)
        sales(c, 6, 100, 0);

    EXPECT_EQ(pay(6, 0).booked, 3);
    auto dateOf = [&](int code) {
        return db().scalar(u"SELECT Hizuke FROM Dny WHERE TorCode = ?"_qs, {code}).toString();
    };
    EXPECT_EQ(dateOf(1), u"2010-06-20"_qs);
    // Day 31 in June falls on the 30th, and a customer with closing day 0 is also dated on the
    // month's last day.
    EXPECT_EQ(dateOf(2), u"2010-06-30"_qs);
    EXPECT_EQ(dateOf(3), u"2010-06-30"_qs);
    // The repeat run finds all three months paid.
    EXPECT_EQ(pay(6, 0).alreadyPaid, 3);
}

// The slip is what the month's receipts leave of its bill: 1000 + 100 - 400 = 700.
TEST_F(AutomaticPaymentTest, EveryMonthBooksItsClosingBalance)
{
    customer(1, 31, 1);
    customer(2, 31, 1);
    sales(1, 4, 1000, 100);
    LedgerAmounts paid;
    paid.Genkin = yen(400);
    PostCustomerMonth(store.ctx, 1, 1, paid, 4, 1, 1);
    // Any other month too: what the month's receipts leave of its bill.
    sales(2, 5, 1000, 100);
    PostCustomerMonth(store.ctx, 2, 1, paid, 5, 1, 1);

    pay(4, 31);
    EXPECT_EQ(db().scalar(u"SELECT Ngaku FROM Dny WHERE TorCode = 1 AND Getudo = 4 ORDER BY Dno DESC"_qs)
                  .toCurrency(),
              yen(700));
    // For customer 2, May's bill less the 400 cash is again 700. With receipts already in the
    // month, the run counts this as a top-up.
    const PaymentResult may = pay(5, 31);
    EXPECT_EQ(may.toppedUp, 1);
    EXPECT_EQ(db().scalar(u"SELECT Ngaku FROM Dny WHERE TorCode = 2 AND Getudo = 5 ORDER BY Dno DESC"_qs)
                  .toCurrency(),
              yen(700));
}

// Year field 2010 with March takes month key 0, the month before the fiscal year. Only that
// month's 550 is booked, dated 2010-03-31, and March 2011's 9900 is left alone.
TEST_F(AutomaticPaymentTest, MarchOfTheFiscalYearTakesAndBooksMonthKeyZero)
{
    customer(1, 31, 1);
    sales(1, 0, 500, 50);   // the month before the fiscal year
    sales(1, 3, 9000, 900); // March of the following year: not this payment's

    const PaymentResult r = pay(3, 31, 1, 2010);
    EXPECT_EQ(r.booked, 1);
    Statement q = db().prepare(u"SELECT Hizuke, Getudo, Ngaku FROM Dny WHERE TorCode = 1"_qs);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toString(), u"2010-03-31"_qs);
    EXPECT_EQ(q.column(1).toInt(), 0);
    EXPECT_EQ(q.column(2).toCurrency(), yen(550));
    EXPECT_EQ(ledger(db(), 1, 0, u"Genkin"_qs), yen(550));
    EXPECT_EQ(ledger(db(), 1, 3, u"NTotal"_qs), yen(0));

    // March of the fiscal year's end: month key 3, dated March 2011.
    const PaymentResult end = pay(3, 31, 1, 2011);
    EXPECT_EQ(end.booked, 1);
    EXPECT_EQ(db().scalar(u"SELECT Hizuke FROM Dny WHERE TorCode = 1 AND Getudo = 3"_qs).toString(),
              u"2011-03-31"_qs);
}

// A customer without a collection method keeps kind 0 on its slip and pays in cash, as every
// payment lowers what is owed: a second run finds the month paid.
TEST_F(AutomaticPaymentTest, CollectionMethodZeroIsBookedAsCash)
{
    customer(1, 20, 0);
    sales(1, 6, 1000, 100);
    EXPECT_EQ(pay(6, 20).booked, 1);
    EXPECT_EQ(db().scalar(u"SELECT Kubun FROM Dny WHERE TorCode = 1"_qs).toInt(), 0);
    EXPECT_EQ(ledger(db(), 1, 6, u"Genkin"_qs), yen(1100));
    EXPECT_EQ(ledger(db(), 1, 6, u"NTotal"_qs), yen(1100));
    // The cash posting lowers what is owed, so the second run books no further slip.
    EXPECT_EQ(pay(6, 20).alreadyPaid, 1);
    EXPECT_EQ(payments(1), 1);
}

// A transfer customer whose debit account is complete pays through the bank's result file;
// booking the automatic payment beside it would pay the month twice. One with the account
// not yet complete is left out of the debit file and is booked as before.
TEST_F(AutomaticPaymentTest, ADebitCustomerIsNotedNotBooked)
{
    customer(1, 20, 3);
    customer(2, 20, 3);
    sales(1, 6, 1000, 100);
    sales(2, 6, 2000, 200);
    // Bank, branch, type and account are set the same for both customers; only the account holder
    // differs.
    const QString account = u"UPDATE Tor SET FkGinko = '0005', FkShiten = '123', FkShurui = 1, FkKoza = '0012345', "
                            "FkMeigi = ? WHERE Code = ?"_qs;
    db().execute(account, {u"ﾔﾏﾀﾞ ｲﾁﾛｳ"_qs, 1});
    db().execute(account, {u" "_qs, 2}); // no account holder: the debit file leaves it out

    // Customer 1 is counted under paysByDebit and noted; no slip is booked for it and its receipts
    // stay at zero. Customer 2, whose holder is blank, is booked as usual.
    const PaymentResult r = pay(6, 0);
    EXPECT_EQ(r.paysByDebit, 1);
    EXPECT_EQ(r.booked, 1);
    EXPECT_EQ(payments(1), 0);
    EXPECT_EQ(payments(2), 1);
    EXPECT_EQ(ledger(db(), 1, 6, u"NTotal"_qs), yen(0));
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0].customer, 1);
    EXPECT_EQ(r.notes[0].message(),
              u"得意先 1 得意先1: 口座振替の得意先です。振替結果の取込みで入金します。入金していません。"_qs);
}

TEST_F(AutomaticPaymentTest, AFailureHalfWayLeavesTheStoreAsItWas)
{
    for (int c = 1; c <= 4; ++c) {
        customer(c, 20, 1, 1, c);
        sales(c, 6, 100 * c, 10 * c);
    }
    const QByteArray before = billingHash();
    PaymentProgress progress;
    // Throws once the second customer is done, partway through the run.
    progress.progress = [](int done, int) {
        if (done == 2)
            throw std::runtime_error("disk full");
    };
    EXPECT_THROW(RunAllCustomers(store.ctx, {2010, 6, 20, 0}, progress), std::runtime_error);
    // The unchanged hash shows the bookings already made in the failed run were undone along with
    // it.
    EXPECT_EQ(billingHash(), before);

    // The run afterwards books everyone once.
    EXPECT_EQ(pay(6, 20).booked, 4);
}

TEST_F(AutomaticPaymentTest, OneCustomerOfTheClassOnlyAndRequestsThatCannotRun)
{
    customer(1, 20, 1);
    customer(2, 20, 1, 3, 0, 2);
    sales(1, 6, 100, 0);
    sales(2, 6, 100, 0);
    // A single customer is looked up only within class 1: customer 2 belongs to class 2 and 99
    // does not exist, so neither is found and nothing is booked.
    EXPECT_FALSE(pay(6, 20, 2).customerFound);
    EXPECT_FALSE(pay(6, 20, 99).customerFound);
    EXPECT_EQ(payments(2), 0);
    const PaymentResult one = pay(6, 20, 1);
    EXPECT_TRUE(one.customerFound);
    EXPECT_EQ(one.booked, 1);

    const QByteArray before = billingHash();
    // Each refusal names the field the payment window puts the cursor on, in the window's
    // order, with the operator's message; the run refuses the same request with it.
    const struct { PaymentRequest request; RequestProblem::Field field; const char16_t *message; } bad[] = {
        {{2010, 13, 20, 0}, RequestProblem::Month, u"月度は 1 から 12 までの数字で入れて下さい。"},
        {{2010, 0, -1, -1}, RequestProblem::Month, u"月度は 1 から 12 までの数字で入れて下さい。"},
        {{2010, 2, 20, 0}, RequestProblem::Year, u"年度の範囲外の月度です。年と月度を確かめて下さい。"},
        {{0, 6, 20, 0}, RequestProblem::Year, u"年度の範囲外の月度です。年と月度を確かめて下さい。"},
        {{2010, 6, 32, 0}, RequestProblem::ClosingDay, u"締日は 0 から 31 までの数字で入れて下さい。(0 ですべての締日)"},
        {{2010, 6, -1, -1}, RequestProblem::ClosingDay, u"締日は 0 から 31 までの数字で入れて下さい。(0 ですべての締日)"},
        {{2010, 6, 20, -1}, RequestProblem::Customer, u"得意先コードは数字で入れて下さい。(0 ですべての得意先)"},
    };
    // For each bad request, the check must name the field and give its message. The run itself
    // must throw invalid_argument with that same message.
    for (const auto &c : bad) {
        const std::optional<RequestProblem> problem = CheckPaymentRequest(store.ctx, c.request);
        ASSERT_TRUE(problem) << c.request.month << " " << c.request.closingDay;
        EXPECT_EQ(problem->field, c.field) << c.request.month << " " << c.request.closingDay;
        EXPECT_EQ(problem->message, QString::fromUtf16(c.message));
        try {
            RunPayments(store.ctx, c.request);
            ADD_FAILURE() << "the run took a request the check refuses";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf16(c.message));
        }
    }
    // None of the refused runs touched the billing tables.
    EXPECT_EQ(billingHash(), before);

    // Without its office row there is no payment counter.
    store.db().execute(u"DELETE FROM Eig"_qs);
    const std::optional<RequestProblem> office = CheckPaymentRequest(store.ctx, PaymentRequest{2010, 6, 20, 0});
    ASSERT_TRUE(office);
    // With the office row gone, an otherwise valid request is refused on the sales office.
    EXPECT_EQ(office->field, RequestProblem::SalesOffice);
    EXPECT_EQ(office->message, u"営業所 1 が登録されていないため、入金番号を取れません。"_qs);
}

} // namespace
