#pragma once

#include "billing/RequestProblem.h"
#include "store/Currency.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CustomerLedger;
struct Context;
struct OperatingSettings;

// The automatic payment ("自動入金"): for one customer, or for every customer of the delivery
// class (of one closing day, or of all with closing day 0), the amount billed for a month is
// read from the customer ledger, booked as a payment slip (Dny) numbered from the office's
// counter Eig.DnyNo, and posted into the same ledger as a receipt of the customer's
// collection method (Tor.Shicode). A payment identical to one already booked (customer,
// office, date and amount) is not booked again, so a run can be repeated safely.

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

struct PaymentResult
{
    bool customerFound = true; // false when a single customer is not one of CustomerClass
    int customersSelected = 0;
    int booked = 0;            // payment slips written and posted
    int alreadyBooked = 0;     // the same payment was booked before: skipped
    int nothingToPay = 0;      // an amount of 0 or below: no slip
    Currency total;            // sum of the booked amounts
    int firstNumber = 0;       // the counter before the run
    int nextNumber = 0;        // the counter after it
};

// The runs. RunOneCustomer books request.customer (of CustomerClass), RunAllCustomers every
// customer of CustomerClass with the request's closing day (all closing days for 0), by
// staff and then by route number (TanCode, Seikyu). RunPayments picks by request.customer.
//
// One transaction per run: after any failure nothing of the run is kept. Throws
// std::invalid_argument with the operator's message (nothing changed) for a request
// CheckPaymentRequest refuses;
// StoreError on a store failure.
PaymentResult RunOneCustomer(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress = {});
PaymentResult RunAllCustomers(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress = {});
PaymentResult RunPayments(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress = {});

// One run's booking with its prepared statements; the runs above wrap it in their
// transaction. It writes into the caller's transaction.
class PaymentBooker
{
public:
    struct Customer
    {
        int code = 0;
        QString name;
        int staff = 0;      // TanCode
        int closingDay = 0; // Sime
        int paymentKind = 0; // Shicode: 1 cash .. 6 adjustment; another kind books no receipt field
    };
    enum class Outcome { Booked, AlreadyBooked, NothingToPay };

    PaymentBooker(Context &ctx, const PaymentRequest &request, const PaymentMonth &month);
    ~PaymentBooker();

    // The amount billed for the month: brought forward + sales of every kind + tax of the
    // ledger month (all of the customer's rows of the office), minus the month's receipts
    // when the month is the fiscal start month. Empty sums count as 0.
    Currency BilledAmount(int customer);
    // Reads the customer's amount and, when it is above 0, writes and posts its payment.
    struct Booking
    {
        Outcome outcome = Outcome::NothingToPay;
        Currency amount;
    };
    Booking BookCustomerPayment(const Customer &customer);
    // Writes the payment slip and posts it, unless the same payment is already booked.
    Outcome WritePayment(const Customer &customer, Currency amount);
    // Raises Eig.DnyNo to the next free number; call once at the end of the run.
    void finish();

    int firstNumber() const { return m_firstNumber; }
    int nextNumber() const { return m_nextNumber; }

private:
    struct Statements;
    bool numberTaken(int number);

    Context &m_ctx;
    PaymentRequest m_request;
    PaymentMonth m_month;
    int m_office = 0;
    int m_firstNumber = 0;
    int m_nextNumber = 0;
    int m_highestStored = 0;
    std::unique_ptr<Statements> m_st;
    std::unique_ptr<CustomerLedger> m_ledger;
};
