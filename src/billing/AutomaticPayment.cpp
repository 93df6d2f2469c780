/*
 * Books automatic payments for one ledger month. The request gives a month, a closing day (0 for
 * all) and a customer (0 for all). RunPayments checks the request, reads the chosen customers'
 * accounts, their month figures and the months already paid automatically, and lets
 * RunFigures::booking decide each customer's outcome. It writes one payment slip per customer who
 * owes money, within a single transaction. The result counts every outcome, keeps an operator note
 * for each customer skipped for a reason worth telling, and gives the first and next slip numbers.
 */
#include "billing/AutomaticPayment.h"

#include "billing/CustomerMonth.h"
#include "billing/DebitCustomers.h"
#include "billing/PaymentSlips.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/SlipCounters.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Turns the first request problem into std::invalid_argument, so a run never starts on a request
// that CheckPaymentRequest rejects.
void checkRequest(Context &ctx, const PaymentRequest &request)
{
    if (const std::optional<RequestProblem> problem = CheckPaymentRequest(ctx, request))
        throw std::invalid_argument(problem->message.toStdString());
}

} // namespace

std::optional<PaymentMonth> PaymentMonthOf(const PaymentRequest &request, const OperatingSettings &settings)
{
    const int m = request.month;
    if (m < 1 || m > 12)
        return std::nullopt;
    // A result of 0 means no calendar year could be found for the year field and month.
    const int year = WesternYearOfYearField(request.yearField, m, settings);
    if (year == 0)
        return std::nullopt; // the field names no year a date can fall in
    const int yearMonth = year * 100 + m;
    // A month inside the fiscal period keeps its own key. For example, with a period of
    // 202404–202503, month 5 of 2024 gives 202405 and so month key 5.
    if (yearMonth >= settings.PeriodStart && yearMonth <= settings.PeriodEnd)
        return PaymentMonth{m, CalendarYearOfMonthKey(m, settings), m};
    // Before the fiscal year only its opening month (month key 0) has a ledger row.
    if (yearMonth < settings.PeriodStart && year == CalendarYearOfMonthKey(0, settings)
        && m == CalendarMonthOfMonthKey(0, settings))
        return PaymentMonth{0, year, m};
    return std::nullopt;
}

QDate PaymentDate(const PaymentMonth &month, int requestClosingDay, int customerClosingDay)
{
    // A request closing day of 0 means the customer's own day. A customer day outside 1–31 falls
    // back to 31, so request 0 with customer day 20 gives the 20th of the payment month.
    int day = requestClosingDay;
    if (day == 0)
        day = (customerClosingDay >= 1 && customerClosingDay <= 31) ? customerClosingDay : 31;
    return MakeDate(month.year, month.month, day);
}

std::optional<RequestProblem> CheckPaymentCustomer(int customer)
{
    return CheckRequestCustomerCode(customer);
}

// Checks run in this order: month number, fiscal year, closing day range, customer code, and
// finally the sales office. The first problem found is returned, and none gives nullopt.
std::optional<RequestProblem> CheckPaymentRequest(Context &ctx, const PaymentRequest &request)
{
    if (std::optional<RequestProblem> problem = CheckRequestMonth(request.month))
        return problem;
    if (!PaymentMonthOf(request, ctx.settings))
        return MonthOutsideFiscalYear();
    if (request.closingDay < 0 || request.closingDay > 31)
        return RequestProblem{RequestProblem::ClosingDay,
                              u"締日は 0 から 31 までの数字で入れて下さい。(0 ですべての締日)"_qs};
    if (std::optional<RequestProblem> problem = CheckRequestCustomerCode(request.customer))
        return problem;
    return CheckRequestOffice(ctx.YearDatabase, ctx.settings.SalesOfficeCode, u"入金番号"_qs);
}

QString PaymentNote::message() const
{
    // Every note starts with the customer's code and name; the outcomes without their own text
    // return only this prefix.
    const QString who = QStringLiteral("得意先 %1 %2: ").arg(customer).arg(name);
    switch (outcome) {
    case PaymentOutcome::Overpaid:
        return who + QStringLiteral("入金が請求額を %1 円上回っています。入金していません。")
                         .arg(FormatPicture(amount, QStringLiteral("#,###,###,##0")));
    case PaymentOutcome::OtherClosingDay:
        return who + QStringLiteral("締日 %1 日の得意先です。この締日の入金処理では入金していません。").arg(closingDay);
    case PaymentOutcome::LaterMonthPaid:
        return who + QStringLiteral("%1月度を自動入金済みです（この月度の残高を含みます）。入金していません。")
                         .arg(laterMonthKey);
    case PaymentOutcome::PaysByDebit:
        return who + QStringLiteral("口座振替の得意先です。振替結果の取込みで入金します。入金していません。");
    default:
        return who;
    }
}

namespace {

// The customer pays by direct debit: collection method 振込 with a complete account, the
// customers the debit request takes into the bank's file.
bool paysByDebit(const DebitCustomer &c)
{
    return c.collection == DebitCollection && c.account.complete();
}

// The customers of a run: the condition on Tor and the values it binds. The customer list
// and every figure read for the run select by it.
struct RunCustomers
{
    QString where;
    std::vector<Value> values;

    // The run's customer codes as a subquery; it binds the same values as where.
    QString codes() const { return u"SELECT Code FROM Tor WHERE "_qs + where; }
};

// One customer's turn.
struct Booking
{
    PaymentOutcome outcome = PaymentOutcome::NothingToPay;
    Currency amount;       // the slip's amount; for Overpaid what the receipts exceed the bill by
    int laterMonthKey = 0; // LaterMonthPaid
};

// What the run has read of its customers before it books anything.
class RunFigures
{
public:
    // Reads everything a run needs once, before the loop: each customer's month figures for the
    // run's month key, and every month key the automatic run has already paid per customer.
    RunFigures(Context &ctx, const RunCustomers &customers, const PaymentMonth &month)
        : m_settings(ctx.settings)
        , m_monthKey(month.monthKey)
        , m_months(ReadCustomerMonths(ctx.YearDatabase, ctx.settings.SalesOfficeCode, month.monthKey,
                                      customers.codes(), customers.values))
    {
        // The office and note values come first, then the customers' values, because the
        // placeholders appear in the SQL in that order.
        std::vector<Value> values{ctx.settings.SalesOfficeCode, QString::fromUtf16(AutomaticPaymentNote)};
        values.insert(values.end(), customers.values.begin(), customers.values.end());
        Statement q(ctx.YearDatabase, u"SELECT DISTINCT TorCode, Getudo FROM Dny WHERE EigCode = ? AND Nnaiyo = ? "
                                      u"AND TorCode IN ("_qs
                                          + customers.codes() + u')');
        q.bindAll(values);
        while (q.step())
            m_automaticMonths[q.column(0).toInt()].push_back(q.column(1).toInt());
    }

    // The checks are ordered, and each of the first three ends the turn with no amount: another
    // closing day, then payment by debit, then an automatic payment in a later month. Otherwise
    // the closing balance decides. A positive balance is booked in full, as ToppedUp when NTotal
    // is nonzero. Zero with NTotal counts as AlreadyPaid. A negative balance with NTotal is
    // Overpaid by its absolute value, so −1500 gives an amount of 1500.
    Booking booking(const DebitCustomer &customer, int requestClosingDay) const
    {
        Booking booking;
        if (requestClosingDay != 0 && customer.closingDay != requestClosingDay) {
            booking.outcome = PaymentOutcome::OtherClosingDay;
            return booking;
        }
        if (paysByDebit(customer)) {
            booking.outcome = PaymentOutcome::PaysByDebit;
            return booking;
        }
        if ((booking.laterMonthKey = laterMonthPaid(customer.code)) != 0) {
            booking.outcome = PaymentOutcome::LaterMonthPaid;
            return booking;
        }
        const auto found = m_months.find(customer.code);
        // A customer with no month row is read as a default CustomerMonth.
        const CustomerMonth month = found == m_months.end() ? CustomerMonth{} : found->second;
        const Currency unpaid = month.closing();
        const bool paidBefore = !month.NTotal.isZero();
        if (unpaid > Currency()) {
            booking.outcome = paidBefore ? PaymentOutcome::ToppedUp : PaymentOutcome::Booked;
            booking.amount = unpaid;
        } else if (!paidBefore) {
            booking.outcome = PaymentOutcome::NothingToPay;
        } else if (unpaid.isZero()) {
            booking.outcome = PaymentOutcome::AlreadyPaid;
        } else {
            booking.outcome = PaymentOutcome::Overpaid;
            booking.amount = Currency() - unpaid;
        }
        return booking;
    }

private:
    // The latest month after the run's that the automatic run has paid (0 when none).
    int laterMonthPaid(int customer) const
    {
        const auto found = m_automaticMonths.find(customer);
        if (found == m_automaticMonths.end())
            return 0;
        // Compares fiscal positions rather than key numbers. A key counts only if it lies in 0–12
        // and after both the run's month and the latest key found so far.
        const int position = MonthKeyPosition(m_monthKey, m_settings);
        int latest = 0;
        for (const int key : found->second)
            if (key >= 0 && key <= 12
                && MonthKeyPosition(key, m_settings) > std::max(position, MonthKeyPosition(latest, m_settings)))
                latest = key;
        return latest;
    }

    const OperatingSettings &m_settings;
    int m_monthKey = 0;
    std::map<int, CustomerMonth> m_months;
    std::map<int, std::vector<int>> m_automaticMonths;
};

// An empty run books nothing, so the first and next numbers are both the office's current Dny
// counter.
PaymentResult emptyRun(Context &ctx)
{
    PaymentResult none;
    none.firstNumber = none.nextNumber = ReadSlipCounter(ctx.YearDatabase, QStringLiteral("Dny"),
                                                         ctx.settings.SalesOfficeCode);
    return none;
}

// Books the customers `customers` selects, in the order of `orderBy`, in one transaction.
PaymentResult runPayments(Context &ctx, const PaymentRequest &request, const RunCustomers &customers,
                          const QString &orderBy, const PaymentProgress &progress)
{
    checkRequest(ctx, request);
    Database &db = ctx.YearDatabase;
    // Reading and booking happen inside one transaction. An empty run returns without committing
    // it.
    Transaction tx(db);
    const std::vector<DebitCustomer> run
        = ReadCustomerAccounts(db, u"WHERE "_qs + customers.where, customers.values, orderBy);
    if (run.empty())
        return emptyRun(ctx);

    // checkRequest has already refused a request with no payment month, so this optional holds a
    // value.
    const PaymentMonth month = *PaymentMonthOf(request, ctx.settings);
    const RunFigures figures(ctx, customers, month);
    PaymentResult result;
    result.customersSelected = static_cast<int>(run.size());
    const int total = result.customersSelected;
    if (progress.progress)
        progress.progress(0, total);
    std::vector<PaymentSlip> slips;
    int done = 0;
    for (const DebitCustomer &c : run) {
        const Booking booking = figures.booking(c, request.closingDay);
        const PaymentNote note{c.code, c.name, booking.outcome, booking.amount, c.closingDay, booking.laterMonthKey};
        switch (booking.outcome) {
        case PaymentOutcome::Booked:
        case PaymentOutcome::ToppedUp: {
            // Counts Booked or ToppedUp, depending on which one the outcome is; both add to the
            // run total and get a slip.
            ++(booking.outcome == PaymentOutcome::Booked ? result.booked : result.toppedUp);
            result.total += booking.amount;
            PaymentSlip slip;
            slip.customer = c.code;
            slip.monthKey = month.monthKey;
            // The slip date follows PaymentDate, so with closing day 0 each customer is paid on
            // their own closing day.
            slip.date = PaymentDate(month, request.closingDay, c.closingDay);
            slip.kind = c.collection; // booked as that payment kind (any other one as cash)
            slip.amount = booking.amount;
            slip.staff = c.staff;
            slip.customerClass = ctx.settings.CustomerClass;
            slip.note = QString::fromUtf16(AutomaticPaymentNote);
            slips.push_back(slip);
            if (progress.customer)
                progress.customer(c.code, c.name);
            break;
        }
        case PaymentOutcome::AlreadyPaid: ++result.alreadyPaid; break;
        case PaymentOutcome::NothingToPay: ++result.nothingToPay; break;
        case PaymentOutcome::Overpaid:
            ++result.overpaid;
            result.notes.push_back(note);
            break;
        case PaymentOutcome::OtherClosingDay:
            ++result.otherClosingDay;
            result.notes.push_back(note);
            break;
        case PaymentOutcome::LaterMonthPaid:
            ++result.laterMonthPaid;
            result.notes.push_back(note);
            break;
        case PaymentOutcome::PaysByDebit:
            ++result.paysByDebit;
            result.notes.push_back(note);
            break;
        }
        ++done;
        if (progress.progress)
            progress.progress(done, total);
    }

    // Slip numbers are taken only after every outcome is decided. firstNumber is read before
    // booking and nextNumber after finish, so the result shows the range the run used.
    PaymentWriter writer(db, ctx.settings.SalesOfficeCode);
    result.firstNumber = writer.firstNumber();
    BookPayments(ctx, writer, slips);
    writer.finish();
    result.nextNumber = writer.nextNumber();
    tx.commit();
    return result;
}

} // namespace

PaymentResult RunOneCustomer(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress)
{
    // Selects one customer, by the settings' customer class and the requested code. customerFound
    // is false when no customer of that class has the code.
    const RunCustomers customers{QStringLiteral("TbnCode = ? AND Code = ?"),
                                 {ctx.settings.CustomerClass, request.customer}};
    PaymentResult result = runPayments(ctx, request, customers, QStringLiteral("Code"), progress);
    result.customerFound = result.customersSelected != 0;
    return result;
}

PaymentResult RunAllCustomers(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress)
{
    // Every customer of the class, narrowed to the requested closing day when it is not 0. They
    // are booked by staff, then Seikyu, then code, with missing values first.
    RunCustomers customers{QStringLiteral("TbnCode = ?"), {ctx.settings.CustomerClass}};
    if (request.closingDay != 0) {
        customers.where += QStringLiteral(" AND Sime = ?");
        customers.values.emplace_back(request.closingDay);
    }
    return runPayments(ctx, request, customers,
                       QStringLiteral("TanCode NULLS FIRST, Seikyu NULLS FIRST, Code"), progress);
}

PaymentResult RunPayments(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress)
{
    // A customer code of 0 means every customer; any other code runs only that one.
    return request.customer == 0 ? RunAllCustomers(ctx, request, progress) : RunOneCustomer(ctx, request, progress);
}
