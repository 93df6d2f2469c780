#include "billing/AutomaticPayment.h"

#include "billing/CustomerLedger.h"
#include "billing/CustomerMonth.h"
#include "billing/DebitCustomers.h"
#include "billing/PaymentKinds.h"
#include "billing/PaymentSlips.h"
#include "framework/BankAccounts.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/SlipCounters.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

const QString customerFields = QStringLiteral("SELECT Code, Namae, TanCode, Sime, Shicode, ") + BankAccountColumns(true)
                               + QStringLiteral(" FROM Tor ");

PaymentBooker::Customer customerOf(const Statement &q)
{
    PaymentBooker::Customer c;
    c.code = q.column(0).toInt();
    c.name = NullToEmpty(q.column(1)).trimmed();
    c.staff = q.column(2).toInt();
    c.closingDay = q.column(3).toInt();
    c.paymentKind = q.column(4).toInt();
    // The debit request takes exactly these customers into the bank's file.
    c.paysByDebit = c.paymentKind == DebitCollection && ReadBankAccount(q, 5, true).complete();
    return c;
}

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
    const int year = WesternYearOfYearField(request.yearField, m, settings);
    if (year == 0)
        return std::nullopt; // the field names no year a date can fall in
    const int yearMonth = year * 100 + m;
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
    int day = requestClosingDay;
    if (day == 0)
        day = (customerClosingDay >= 1 && customerClosingDay <= 31) ? customerClosingDay : 31;
    return MakeDate(month.year, month.month, day);
}

std::optional<RequestProblem> CheckPaymentCustomer(int customer)
{
    return CheckRequestCustomerCode(customer);
}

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

struct PaymentBooker::Statements
{
    Statements(Database &db, int office)
        : months(db)
        , automaticMonths(db, QStringLiteral("SELECT DISTINCT Getudo FROM Dny WHERE TorCode = ? AND EigCode = ? "
                                             "AND Nnaiyo = ?"))
        , writer(db, office)
    {
    }

    CustomerMonthReader months;
    Statement automaticMonths;
    PaymentWriter writer;
};

PaymentBooker::PaymentBooker(Context &ctx, const PaymentRequest &request, const PaymentMonth &month)
    : m_ctx(ctx)
    , m_request(request)
    , m_month(month)
    , m_office(ctx.settings.SalesOfficeCode)
    , m_st(std::make_unique<Statements>(ctx.YearDatabase, m_office))
    , m_ledger(std::make_unique<CustomerLedger>(ctx))
{
}

PaymentBooker::~PaymentBooker() = default;

int PaymentBooker::firstNumber() const
{
    return m_st->writer.firstNumber();
}

int PaymentBooker::nextNumber() const
{
    return m_st->writer.nextNumber();
}

int PaymentBooker::laterMonthPaid(int customer)
{
    const OperatingSettings &s = m_ctx.settings;
    const int position = MonthKeyPosition(m_month.monthKey, s);
    Statement &q = m_st->automaticMonths;
    q.bindAll({customer, m_office, QString::fromUtf16(AutomaticPaymentNote)});
    int latest = 0;
    while (q.step()) {
        const int key = q.column(0).toInt();
        if (key >= 0 && key <= 12 && MonthKeyPosition(key, s) > std::max(position, MonthKeyPosition(latest, s)))
            latest = key;
    }
    q.reset();
    return latest;
}

PaymentBooker::Booking PaymentBooker::BookCustomerPayment(const Customer &customer)
{
    Booking booking;
    if (m_request.closingDay != 0 && customer.closingDay != m_request.closingDay) {
        booking.outcome = PaymentOutcome::OtherClosingDay;
        return booking;
    }
    if (customer.paysByDebit) {
        booking.outcome = PaymentOutcome::PaysByDebit;
        return booking;
    }
    if ((booking.laterMonthKey = laterMonthPaid(customer.code)) != 0) {
        booking.outcome = PaymentOutcome::LaterMonthPaid;
        return booking;
    }
    const CustomerMonth month = m_st->months.read(customer.code, m_office, m_month.monthKey);
    const Currency unpaid = month.closing();
    const bool paidBefore = !month.NTotal.isZero();
    if (unpaid > Currency()) {
        booking.outcome = paidBefore ? PaymentOutcome::ToppedUp : PaymentOutcome::Booked;
        booking.amount = unpaid;
        WritePayment(customer, unpaid);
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

void PaymentBooker::WritePayment(const Customer &customer, Currency amount)
{
    PaymentSlip slip;
    slip.customer = customer.code;
    slip.monthKey = m_month.monthKey;
    slip.date = PaymentDate(m_month, m_request.closingDay, customer.closingDay);
    slip.kind = customer.paymentKind;
    slip.amount = amount;
    slip.staff = customer.staff;
    slip.customerClass = m_ctx.settings.CustomerClass;
    slip.note = QString::fromUtf16(AutomaticPaymentNote);
    m_st->writer.write(slip);
    m_ledger->PostCustomerMonth(customer.code, customer.paymentKind, ReceiptOf(customer.paymentKind, amount),
                                m_month.monthKey, m_office, 1);
}

void PaymentBooker::finish()
{
    m_st->writer.finish();
}

namespace {

PaymentResult bookAll(Context &ctx, const PaymentRequest &request, const std::vector<PaymentBooker::Customer> &customers,
                      const PaymentProgress &progress, Transaction &tx)
{
    PaymentResult result;
    PaymentBooker booker(ctx, request, *PaymentMonthOf(request, ctx.settings));
    result.customersSelected = static_cast<int>(customers.size());
    result.firstNumber = booker.firstNumber();
    const int total = result.customersSelected;
    if (progress.progress)
        progress.progress(0, total);
    int done = 0;
    for (const PaymentBooker::Customer &c : customers) {
        const PaymentBooker::Booking booking = booker.BookCustomerPayment(c);
        PaymentNote note{c.code, c.name, booking.outcome, booking.amount, c.closingDay, booking.laterMonthKey};
        switch (booking.outcome) {
        case PaymentOutcome::Booked:
        case PaymentOutcome::ToppedUp:
            ++(booking.outcome == PaymentOutcome::Booked ? result.booked : result.toppedUp);
            result.total += booking.amount;
            if (progress.customer)
                progress.customer(c.code, c.name);
            break;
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
    booker.finish();
    result.nextNumber = booker.nextNumber();
    tx.commit();
    return result;
}

} // namespace

PaymentResult RunOneCustomer(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress)
{
    checkRequest(ctx, request);
    Transaction tx(ctx.YearDatabase);
    std::vector<PaymentBooker::Customer> customers;
    {
        Statement q(ctx.YearDatabase, customerFields + QStringLiteral("WHERE TbnCode = ? AND Code = ?"));
        q.bindAll({ctx.settings.CustomerClass, request.customer});
        if (q.step())
            customers.push_back(customerOf(q));
    }
    if (customers.empty()) {
        PaymentResult none;
        none.customerFound = false;
        none.firstNumber = none.nextNumber = ReadSlipCounter(ctx.YearDatabase, QStringLiteral("Dny"),
                                                             ctx.settings.SalesOfficeCode);
        return none;
    }
    return bookAll(ctx, request, customers, progress, tx);
}

PaymentResult RunAllCustomers(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress)
{
    checkRequest(ctx, request);
    Transaction tx(ctx.YearDatabase);
    std::vector<PaymentBooker::Customer> customers;
    {
        QString sql = customerFields + QStringLiteral("WHERE TbnCode = ?");
        std::vector<Value> params{ctx.settings.CustomerClass};
        if (request.closingDay != 0) {
            sql += QStringLiteral(" AND Sime = ?");
            params.emplace_back(request.closingDay);
        }
        sql += QStringLiteral(" ORDER BY TanCode NULLS FIRST, Seikyu NULLS FIRST, Code");
        Statement q(ctx.YearDatabase, sql);
        q.bindAll(params);
        while (q.step())
            customers.push_back(customerOf(q));
    }
    if (customers.empty()) {
        PaymentResult none;
        none.firstNumber = none.nextNumber = ReadSlipCounter(ctx.YearDatabase, QStringLiteral("Dny"),
                                                             ctx.settings.SalesOfficeCode);
        return none;
    }
    return bookAll(ctx, request, customers, progress, tx);
}

PaymentResult RunPayments(Context &ctx, const PaymentRequest &request, const PaymentProgress &progress)
{
    return request.customer == 0 ? RunAllCustomers(ctx, request, progress) : RunOneCustomer(ctx, request, progress);
}
