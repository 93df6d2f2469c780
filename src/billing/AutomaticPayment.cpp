#include "billing/AutomaticPayment.h"

#include "billing/CustomerLedger.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/SlipCounters.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <stdexcept>
#include <vector>

namespace {

const QString customerFields = QStringLiteral("SELECT Code, Namae, TanCode, Sime, Shicode FROM Tor ");

PaymentBooker::Customer customerOf(const Statement &q)
{
    PaymentBooker::Customer c;
    c.code = q.column(0).toInt();
    c.name = NullToEmpty(q.column(1)).trimmed();
    c.staff = q.column(2).toInt();
    c.closingDay = q.column(3).toInt();
    c.paymentKind = q.column(4).toInt();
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

struct PaymentBooker::Statements
{
    explicit Statements(Database &db)
        // All month rows of the customer's ledgers, the month picked here: a condition on
        // Getudo would lead the engine to the month's rows of every customer instead of
        // the customer's own few, and the run would slow down with the square of its size.
        : amount(db, QStringLiteral("SELECT TtoD.Getudo, TtoD.Zenkaigaku, TtoD.Gaku, TtoD.HGaku, TtoD.NGaku, "
                                    "TtoD.KGaku, TtoD.Zeigaku, TtoD.NTotal "
                                    "FROM Tto INNER JOIN TtoD ON Tto.TorCode = TtoD.TorCode "
                                    "AND Tto.NouCode = TtoD.NouCode AND Tto.EigCode = TtoD.EigCode "
                                    "WHERE Tto.TorCode = ? AND Tto.EigCode = ?"))
        , sameBooked(db, QStringLiteral("SELECT 1 FROM Dny WHERE TorCode = ? AND EigCode = ? AND Hizuke = ? "
                                        "AND Ngaku = ?"))
        , numberTaken(db, QStringLiteral("SELECT 1 FROM Dny WHERE EigCode = ? AND Dno = ?"))
        , insert(db, QStringLiteral("INSERT INTO Dny (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, NouCode, TbnCode, "
                                    "TanCode, Kubun, Ngaku, Chousei, Nkei, Nnaiyo, NNo, ZeiCode) "
                                    "VALUES (?, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, ' ', 0, 0)"))
    {
    }

    Statement amount, sameBooked, numberTaken, insert;
};

PaymentBooker::PaymentBooker(Context &ctx, const PaymentRequest &request, const PaymentMonth &month)
    : m_ctx(ctx)
    , m_request(request)
    , m_month(month)
    , m_office(ctx.settings.SalesOfficeCode)
    , m_st(std::make_unique<Statements>(ctx.YearDatabase))
{
    m_firstNumber = m_nextNumber = ReadSlipCounter(ctx.YearDatabase, QStringLiteral("Dny"), m_office);
    m_highestStored =
        ctx.YearDatabase.scalar(QStringLiteral("SELECT MAX(Dno) FROM Dny WHERE EigCode = ?"), {m_office}).toInt();
    m_ledger = std::make_unique<CustomerLedger>(ctx);
}

PaymentBooker::~PaymentBooker() = default;

Currency PaymentBooker::BilledAmount(int customer)
{
    Statement &q = m_st->amount;
    q.bindAll({customer, m_office});
    const bool startMonth = m_request.month == m_ctx.settings.FiscalStartMonth;
    Currency amount;
    while (q.step()) {
        if (q.column(0).toInt() != m_month.monthKey)
            continue;
        for (int i = 1; i <= 6; ++i)
            amount += q.column(i).toCurrency(); // Null counts as 0
        if (startMonth)
            amount -= q.column(7).toCurrency();
    }
    q.reset();
    return amount;
}

PaymentBooker::Booking PaymentBooker::BookCustomerPayment(const Customer &customer)
{
    Booking booking;
    booking.amount = BilledAmount(customer.code);
    if (booking.amount > Currency())
        booking.outcome = WritePayment(customer, booking.amount);
    return booking;
}

bool PaymentBooker::numberTaken(int number)
{
    if (number > m_highestStored)
        return false;
    Statement &q = m_st->numberTaken;
    q.bindAll({m_office, number});
    const bool taken = q.step();
    q.reset();
    return taken;
}

PaymentBooker::Outcome PaymentBooker::WritePayment(const Customer &customer, Currency amount)
{
    const Value date(PaymentDate(m_month, m_request.closingDay, customer.closingDay));
    Statement &same = m_st->sameBooked;
    same.bindAll({customer.code, m_office, date, amount});
    const bool booked = same.step();
    same.reset();
    if (booked)
        return Outcome::AlreadyBooked;

    LedgerAmounts receipt;
    ClearLedgerAmounts(receipt);
    switch (customer.paymentKind) {
    case 1: receipt.Genkin = amount; break;
    case 2: receipt.Kogite = amount; break;
    case 3: receipt.Furikomi = amount; break;
    case 4: receipt.Tegata = amount; break;
    case 5: receipt.Sousai = amount; break;
    case 6: receipt.Chousei = amount; break;
    default: break; // no collection method: the slip is kept, no receipt field changes
    }

    // A number can only be taken already when the counter was lowered outside the program;
    // the slip then takes the next free one instead of failing the run.
    int number = m_nextNumber;
    while (numberTaken(number))
        ++number;
    Statement &insert = m_st->insert;
    insert.bindAll({number, m_office, m_month.monthKey, date, customer.code, m_ctx.settings.CustomerClass,
                    customer.staff, customer.paymentKind, amount});
    insert.run();
    insert.reset();
    m_nextNumber = number + 1;

    m_ledger->PostCustomerMonth(customer.code, customer.paymentKind, receipt, m_month.monthKey, m_office, 1);
    return Outcome::Booked;
}

void PaymentBooker::finish()
{
    RaiseSlipCounter(m_ctx.YearDatabase, QStringLiteral("Dny"), m_office, m_nextNumber);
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
        switch (booking.outcome) {
        case PaymentBooker::Outcome::Booked:
            ++result.booked;
            result.total += booking.amount;
            if (progress.customer)
                progress.customer(c.code, c.name);
            break;
        case PaymentBooker::Outcome::AlreadyBooked: ++result.alreadyBooked; break;
        case PaymentBooker::Outcome::NothingToPay: ++result.nothingToPay; break;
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
