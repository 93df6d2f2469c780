#include "billing/SlipGeneration.h"

#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/Era.h"
#include "framework/ProductCodes.h"
#include "framework/SlipCounters.h"
#include "framework/TypedNumbers.h"
#include "masters/ContractPeriod.h"
#include "masters/DeliveryPatterns.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <stdexcept>

namespace {

const QString noSize = QStringLiteral("0000000000000");

// Sunday 0 .. Saturday 6.
int weekdayIndex(const QDate &d)
{
    return d.dayOfWeek() % 7;
}

SlipGenerator::Customer readCustomer(const Statement &q)
{
    SlipGenerator::Customer c;
    c.code = q.column(0).toInt();
    c.name = NullToEmpty(q.column(1));
    c.priceLevel = q.column(2).toInt();
    c.taxNotice = q.column(3).toInt();
    c.fractionUnit = q.column(4).toInt();
    c.rounding = q.column(5).toInt();
    c.staff = q.column(6).toInt();
    return c;
}

const QString customerColumns = QStringLiteral("SELECT Code, Namae, RCode, Zeituuchi, HsuType, Hsu, TanCode FROM Tor ");

std::optional<RequestProblem> checkMonthAndDay(const GenerationRequest &r)
{
    if (auto problem = CheckRequestMonth(r.month))
        return problem;
    return CheckRequestClosingDay(r.closingDay);
}

// The slip numbers come from the office's counter in Eig.
std::optional<RequestProblem> checkOffice(Context &ctx)
{
    return CheckRequestOffice(ctx.YearDatabase, ctx.settings.SalesOfficeCode, u"伝票番号"_qs);
}

} // namespace

struct SlipGenerator::Statements
{
    explicit Statements(Database &db)
        : hasLines(db, QStringLiteral("SELECT 1 FROM Dud INNER JOIN Dur ON Dur.Dno = Dud.Dno AND Dur.EigCode = Dud.EigCode "
                                      "WHERE Dud.TorCode = ? AND Dud.Getudo = ? AND Dur.TorCode = ? LIMIT 1"))
        , contracts(db, QStringLiteral(
                            "SELECT PatTor.TorNo, PatTor.HinCode, PatTor.Keiyaku, PatTor.ZeiFlag, Pat.KohaiType, "
                            "Hin.Code, Hin.Namae, Hin.TniCode, Hin.Teika, Hin.Uri1, Hin.Uri2, Hin.Uri3, Hin.Uri4, "
                            "Hin.Uri5, Hin.Keigen FROM PatTor LEFT JOIN Pat ON Pat.Code = PatTor.PatCode "
                            "LEFT JOIN Hin ON Hin.Code = PatTor.HinCode WHERE PatTor.TorCode = ? "
                            "ORDER BY CASE WHEN PatTor.TorNo IS NULL THEN 0 ELSE 1 END, PatTor.TorNo"))
        , insertHeader(db, QStringLiteral("INSERT INTO Dur (Dno, EigCode, Hizuke, TorCode, NouCode, Kubun, TbnCode, "
                                          "TanCode, TakCode, SNo, Koguchi, Tekiyo, Point) "
                                          "VALUES (?, ?, ?, ?, 0, 0, 0, ?, 0, 0, 0, ' ', 0)"))
        , insertLine(db, QStringLiteral("INSERT INTO Dud (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, Kubun, HinCode, "
                                        "SizCode, HinNamae, SizNamae, TniCode, Suu, STanka, SGaku, UTanka, UGaku, "
                                        "ZeiFlag, Zeigaku, ThiFlag, Zeiritu) "
                                        "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ' ', ?, ?, 0, 0, ?, ?, ?, ?, -1, ?)"))
        , stops(db, QStringLiteral("SELECT SDate, EDate, HinCode FROM Rusu WHERE TorCode = ? AND SDate <= ? AND EDate >= ?"))
    {
    }

    Statement hasLines, contracts, insertHeader, insertLine, stops;
};

SlipGenerator::SlipGenerator(Context &ctx, int month, int closingDay, const GenerationProgress &progress)
    : m_ctx(ctx)
    , m_progress(progress)
    , m_month(month)
    , m_office(ctx.settings.SalesOfficeCode)
    , m_rates(CurrentTaxRates(ctx))
    , m_numbers(ctx.YearDatabase, QStringLiteral("Dur"), m_office)
    , m_st(std::make_unique<Statements>(ctx.YearDatabase))
{
    const int year = CalendarYearOfMonthKey(month, ctx.settings);
    m_start = BillingPeriodStart(year, month, closingDay);
    m_end = BillingPeriodEnd(year, month, closingDay);
    m_slip.reserve(5);
}

SlipGenerator::~SlipGenerator() = default;

bool SlipGenerator::GenerateCustomerMonth(const Customer &customer)
{
    m_customer = customer;
    m_slip.clear();
    Statements &st = *m_st;

    st.hasLines.bindAll({customer.code, m_month, customer.code});
    const bool hasLines = st.hasLines.step();
    st.hasLines.reset();
    if (hasLines)
        return true;

    for (Slot &slot : m_slots)
        slot = Slot{};
    bool first = true;
    st.contracts.bind(1, customer.code);
    while (st.contracts.step()) {
        if (first) {
            first = false;
            if (!HasText(st.contracts.column(1))) {
                st.contracts.reset();
                return true; // only the placeholder row: no contract
            }
        }
        const int torNo = st.contracts.column(0).toInt();
        const Value kohaiType = st.contracts.column(4);
        if (torNo < 1 || torNo > 5 || kohaiType.isNull())
            continue; // not a screen line, or its pattern does not exist
        Slot &slot = m_slots[torNo - 1];
        if (slot.delivers)
            continue; // the first row of a line number counts
        const QString productCode = NullToEmpty(st.contracts.column(1));
        if (st.contracts.column(5).isNull()) {
            m_warnings << QStringLiteral("customer %1 line %2: product %3 does not exist; the line delivers nothing")
                              .arg(customer.code).arg(torNo).arg(productCode.trimmed());
            ++m_linesWithoutProduct;
            continue;
        }
        slot.delivers = true;
        slot.taxFlag = st.contracts.column(3).toInt();
        slot.taxRate = m_rates.ofClass(st.contracts.column(14).toInt());

        slot.days = ContractPeriod::StoredDays(NullToEmpty(st.contracts.column(2)));
        slot.weekly = DeliveryPatterns::Quantities(NullToEmpty(kohaiType));

        slot.productCode = NullToEmpty(st.contracts.column(5));
        slot.productName = NullToEmpty(st.contracts.column(6));
        slot.unit = st.contracts.column(7).toInt();
        slot.storedCode = ProductCodeKey(slot.productCode);
        slot.storedName = EmptyToSpace(slot.productName);
        std::array<Currency, 6> levelPrices;
        for (int level = 0; level < 6; ++level)
            levelPrices[static_cast<size_t>(level)] = st.contracts.column(8 + level).toCurrency();
        if (const std::optional<Currency> price = SlipUnitPrice(levelPrices, customer.priceLevel)) {
            slot.unitPrice = *price;
        } else {
            slot.unitPrice = Currency();
            slot.unpriced = true;
            m_warnings << QStringLiteral("customer %1 line %2: price level %3 has no price; the line is priced 0")
                              .arg(customer.code).arg(torNo).arg(customer.priceLevel);
        }
    }
    st.contracts.reset();
    if (first)
        return true; // no contract row at all

    m_stops.clear();
    st.stops.bindAll({customer.code, Value(m_end), Value(m_start)});
    while (st.stops.step()) {
        DeliveryStop stop;
        stop.first = st.stops.column(0).toDate();
        stop.last = st.stops.column(1).toDate();
        stop.product = NullToEmpty(st.stops.column(2)).trimmed(); // one blank: every product
        m_stops.push_back(stop);
    }
    st.stops.reset();

    const int days = this->days();
    for (int j = 0; j < days; ++j) {
        BuildDaySlip(j);
        if (m_progress.day)
            m_progress.day(j, days);
    }
    if (m_progress.day)
        m_progress.day(days, days);
    return false;
}

void SlipGenerator::BuildDaySlip(int j)
{
    m_slip.clear();
    m_slipDate = m_start.addDays(j);
    const int weekday = weekdayIndex(m_slipDate);
    bool stopped = false;
    for (const Slot &slot : m_slots) {
        if (!slot.delivers)
            continue;
        const int quantity = slot.weekly[weekday];
        if (quantity == 0 || !slot.days.covers(m_slipDate))
            continue;
        if (isStopped(slot.productCode)) {
            stopped = true;
            continue;
        }
        Line line;
        line.slot = &slot;
        line.productCode = slot.productCode;
        line.productName = slot.productName;
        line.unit = slot.unit;
        line.quantity = quantity;
        line.unitPrice = slot.unitPrice;
        line.amount = LineAmount(quantity, slot.unitPrice);
        line.taxFlag = slot.taxFlag;
        line.taxRate = slot.taxRate;
        line.tax = CustomerTaxRule{m_customer.taxNotice, m_customer.fractionUnit, m_customer.rounding, false}.lineTax(
            slot.taxFlag, line.amount, slot.taxRate);
        m_slip.push_back(line);
    }
    if (stopped)
        ++m_stoppedDays;
    if (!m_slip.empty())
        WriteSlip();
}

bool SlipGenerator::isStopped(const QString &productCode) const
{
    for (const DeliveryStop &stop : m_stops)
        if (stop.covers(m_slipDate) && stop.coversProduct(productCode))
            return true;
    return false;
}

void SlipGenerator::WriteSlip()
{
    const int number = m_numbers.take();
    Statements &st = *m_st;
    m_slipDateValue = Value(m_slipDate);
    st.insertHeader.bindAll({number, m_office, m_slipDateValue, m_customer.code, m_customer.staff});
    st.insertHeader.run();
    st.insertHeader.reset();

    int eda = 0;
    for (const Line &line : m_slip) {
        if (line.productCode.isEmpty())
            continue;
        const Value code = line.slot ? line.slot->storedCode : Value(ProductCodeKey(line.productCode));
        const Value name = line.slot ? line.slot->storedName : Value(EmptyToSpace(line.productName));
        st.insertLine.bindAll({number, ++eda, m_office, m_month, m_slipDateValue, m_customer.code, code, noSize, name,
                               line.unit, line.quantity, line.unitPrice, line.amount, line.taxFlag, line.tax,
                               line.taxRate});
        st.insertLine.run();
        st.insertLine.reset();
        ++m_lines;
        if (line.slot && line.slot->unpriced)
            ++m_unpricedLines;
    }
    ++m_slips;
}

void SlipGenerator::finish()
{
    m_numbers.finish();
}

std::optional<RequestProblem> CheckGenerationMonth(int yearField, int month, const OperatingSettings &settings)
{
    if (auto problem = CheckRequestMonth(month))
        return problem;
    if (yearField < 1 || !GenerationMonthInFiscalYear(yearField, month, settings))
        return MonthOutsideFiscalYear();
    return std::nullopt;
}

std::optional<RequestProblem> CheckGenerationCustomer(Database &db, int customer)
{
    if (auto problem = CheckRequestCustomerCode(customer))
        return problem;
    if (customer != 0 && db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tor WHERE Code = ?"), {customer}).toInt() == 0)
        return RequestProblem{RequestProblem::Customer,
                                 QStringLiteral("得意先コード %1 は登録されていません。").arg(customer)};
    return std::nullopt;
}

std::optional<RequestProblem> CheckGenerationRequest(Context &ctx, const GenerationRequest &request)
{
    if (auto problem = checkMonthAndDay(request))
        return problem;
    if (auto problem = CheckGenerationCustomer(ctx.YearDatabase, request.customer))
        return problem;
    return checkOffice(ctx);
}

GenerationResult GenerateSlips(Context &ctx, const GenerationRequest &request, const GenerationProgress &progress)
{
    // An unknown single customer is no reason to refuse: the ledger run still runs.
    std::optional<RequestProblem> problem = checkMonthAndDay(request);
    if (!problem)
        problem = checkOffice(ctx);
    if (problem)
        throw std::invalid_argument(problem->message.toStdString());
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    GenerationResult result;
    SlipGenerator generator(ctx, request.month, request.closingDay, progress);
    result.periodStart = generator.periodStart();
    result.periodEnd = generator.periodEnd();

    auto generate = [&](const SlipGenerator::Customer &c) {
        if (progress.customer)
            progress.customer(c.code, c.name);
        const int slipsBefore = generator.slips();
        if (generator.GenerateCustomerMonth(c))
            ++result.customersPassedOver;
        else if (generator.slips() > slipsBefore)
            ++result.customersGenerated;
        else
            result.customersWithoutSlips.push_back({c.code, c.name.trimmed()});
    };

    if (request.customer == 0) {
        result.customersSelected
            = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tor WHERE Sime = ? AND TbnCode = ?"),
                        {request.closingDay, ctx.settings.CustomerClass})
                  .toInt();
        if (result.customersSelected == 0) {
            result.firstSlipNumber = result.nextSlipNumber = generator.firstSlipNumber();
            return result; // nobody in the group: no slips and no ledger run
        }
        Statement customers(db, customerColumns + QStringLiteral("WHERE Sime = ? AND TbnCode = ? ORDER BY Code"));
        customers.bindAll({request.closingDay, ctx.settings.CustomerClass});
        int done = 0;
        if (progress.progress)
            progress.progress(0, result.customersSelected);
        while (customers.step()) {
            generate(readCustomer(customers));
            if (progress.progress)
                progress.progress(++done, result.customersSelected);
        }
    } else {
        Statement one(db, customerColumns + QStringLiteral("WHERE Code = ?"));
        one.bind(1, request.customer);
        if (one.step()) {
            result.customersSelected = 1;
            const SlipGenerator::Customer c = readCustomer(one);
            one.reset();
            generate(c);
            if (progress.progress)
                progress.progress(1, 1);
        } else {
            result.customerFound = false;
        }
    }

    generator.finish();
    result.slips = generator.slips();
    result.lines = generator.lines();
    result.linesWithoutProduct = generator.linesWithoutProduct();
    result.unpricedLines = generator.unpricedLines();
    result.stoppedDays = generator.stoppedDays();
    result.firstSlipNumber = generator.firstSlipNumber();
    result.nextSlipNumber = generator.nextSlipNumber();
    result.warnings = generator.warnings();

    result.ledger = RemakeThi(ctx, QStringLiteral("Dud"), -1, progress.ledger);
    result.ledgerRunDone = true;
    tx.commit();
    return result;
}

GenerationDefaults DefaultGenerationMonth(const QDate &today, const OperatingSettings &settings)
{
    GenerationDefaults d;
    d.month = today.day() < settings.ClosingDay ? today.month() : today.month() % 12 + 1;
    const QDate first(CalendarYearOfMonthKey(d.month, settings), d.month, 1);
    d.yearField = YearOfDate(first, settings);
    if (settings.EraDisplay == 1)
        d.eraName = EraOfDate(first).name;
    return d;
}

bool GenerationMonthInFiscalYear(int yearField, int month, const OperatingSettings &settings)
{
    const int key = WesternYearOfYearField(yearField, month, settings) * 100 + month;
    return key >= settings.PeriodStart && key <= settings.PeriodEnd;
}
