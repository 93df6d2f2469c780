#pragma once

#include "billing/RequestProblem.h"
#include "store/Currency.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct Context;
struct OperatingSettings;

// The automatic payment ("自動入金"): for one customer, or for every customer of the delivery
// class (of one closing day, or of all with closing day 0), what is still unpaid of a month's
// invoice is booked as a payment slip (Dny, through PaymentWriter) and posted into the
// customer's ledger as a receipt of the customer's collection method (Tor.Shicode, through
// the table of payment kinds). Its slips carry the note AutomaticPaymentNote.
//
// What is unpaid is the month's closing balance in the ledger (CustomerMonth): brought
// forward + sales + tax - the month's receipts. So a repeated run books nothing, a run after
// the month's bill rose books the difference, and after it fell nothing is booked and the
// customer is noted. A customer is paid only in a run of its own closing day (or of closing
// day 0), and a month before one the automatic run has already paid books nothing (the later
// invoice carried this month's balance and was paid with it); both are noted. A customer
// paying by direct debit (collection method 振込 with a complete account, as the debit
// request takes it) is never booked here: the bank's result file books what was debited, and
// a payment booked beside it would count the month twice; it is noted.

// The note of the slips the automatic payment writes (Dny.Nnaiyo).
inline constexpr char16_t AutomaticPaymentNote[] = u"自動入金";

struct PaymentRequest
{
    int yearField = 0;  // the year as the screen shows it (the era year with EraDisplay 1)
    int month = 0;      // billing month 1..12
    int closingDay = 0; // 1..31 (31: the month's last day); 0: every closing day, each
                        // customer's payment dated on its own closing day of the month
    int customer = 0;   // 0: all customers of CustomerClass
};

// Where a request books: the ledger month key the amount is read from and the payment is
// booked into, and the calendar year and month of the payment date.
struct PaymentMonth
{
    int monthKey = 0;
    int year = 0;
    int month = 0;
};

// The month the fields describe. The month key is 0 when the year and month lie before the
// fiscal year (the month before its start), else the month itself; nothing when the year
// and month lie neither in the fiscal year nor in the month before it.
std::optional<PaymentMonth> PaymentMonthOf(const PaymentRequest &request, const OperatingSettings &settings);

// The payment date of a customer with closing day `customerClosingDay` for the request: the
// request's closing day, or with closing day 0 the customer's own (a closing day outside
// 1..31 counts as the month's end); a day beyond the month's end gives its last day.
QDate PaymentDate(const PaymentMonth &month, int requestClosingDay, int customerClosingDay);

// The customer as typed: 0 for all customers, any other code for one customer; a code below
// 0 stands for what could not be read as a number.
std::optional<RequestProblem> CheckPaymentCustomer(int customer);

// Nothing when the request can run, else the first problem in the order of the payment
// window's fields: a month outside 1..12, a year and month outside the fiscal year and the
// month before it, a closing day outside 0..31, a customer code below 0 (what could not be
// read as a number), an office without its row in Eig (the payment counter). A single
// customer that does not exist is not refused here (the run reports it).
std::optional<RequestProblem> CheckPaymentRequest(Context &ctx, const PaymentRequest &request);

// What the screen (or rondo-batch) follows while a run works. Either callback may be empty;
// one that throws aborts the run, which then rolls back completely.
struct PaymentProgress
{
    std::function<void(int code, const QString &name)> customer; // a customer whose payment is booked
    std::function<void(int done, int total)> progress;           // customers done of the run's total
};

// What one customer's turn in a run came to.
enum class PaymentOutcome
{
    Booked,          // the month's invoice paid: a slip of the whole unpaid amount
    ToppedUp,        // the month was partly paid (its bill rose since, or a part was paid by
                     // hand): a slip of what is left
    AlreadyPaid,     // the month's bill is paid: nothing booked
    Overpaid,        // the month's receipts are above its bill (the bill fell): nothing booked
    NothingToPay,    // nothing billed (or a credit) and nothing paid: nothing booked
    OtherClosingDay, // the customer closes on another day than the run's: nothing booked
    LaterMonthPaid,  // the automatic run already paid a later month: nothing booked
    PaysByDebit,     // the bank's debit result books the customer's payment: nothing booked
};

// A customer the office should look at after the run (the outcomes Overpaid, OtherClosingDay,
// LaterMonthPaid and PaysByDebit), with what message() tells the office.
struct PaymentNote
{
    int customer = 0;
    QString name;
    PaymentOutcome outcome = PaymentOutcome::Overpaid;
    Currency amount;        // Overpaid: how much the receipts exceed the bill
    int closingDay = 0;     // OtherClosingDay: the customer's own closing day
    int laterMonthKey = 0;  // LaterMonthPaid: the later month the automatic run paid

    QString message() const;
};

struct PaymentResult
{
    bool customerFound = true; // false when a single customer is not one of CustomerClass
    int customersSelected = 0;
    int booked = 0;            // slips of a month's whole unpaid amount
    int toppedUp = 0;          // slips of what a partly paid month still owed
    int alreadyPaid = 0;
    int overpaid = 0;
    int nothingToPay = 0;
    int otherClosingDay = 0;
    int laterMonthPaid = 0;
    int paysByDebit = 0;
    Currency total;            // sum of the booked and topped-up amounts
    int firstNumber = 0;       // the counter before the run
    int nextNumber = 0;        // the counter after it
    std::vector<PaymentNote> notes; // in the run's order

    int slips() const { return booked + toppedUp; }
};

// The runs. RunOneCustomer books request.customer (of CustomerClass), RunAllCustomers every
// customer of CustomerClass with the request's closing day (all closing days for 0), by
// staff and then by route number (TanCode, Seikyu). RunPayments picks by request.customer.
//
// A run reads the customers' months and earlier automatic payments with a statement each,
// writes its slips many to a statement and posts them through one ledger book, so its
// statements do not grow with its customers. One transaction per run: after any failure
// nothing of the run is kept. Throws std::invalid_argument with the operator's message
// (nothing changed) for a request CheckPaymentRequest refuses; StoreError on a store failure.
PaymentResult RunOneCustomer(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress = {});
PaymentResult RunAllCustomers(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress = {});
PaymentResult RunPayments(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress = {});
