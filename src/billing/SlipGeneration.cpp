#include "billing/SlipGeneration.h"

#include "billing/ContractDeliveries.h"
#include "billing/DeliveryRule.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/Era.h"
#include "framework/SlipCounters.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "store/WorkTables.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

const QString noSize = QStringLiteral("0000000000000");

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

// The contract lines of the run's customers: a customer that already has a slip line in the
// billing month (bound first) is passed over whole.
QString contractsSql(bool oneCustomer)
{
    return ContractDeliveries::Sql(
        QStringLiteral("EXISTS (SELECT 1 FROM Dud INNER JOIN Dur ON Dur.Dno = Dud.Dno AND Dur.EigCode = Dud.EigCode "
                       "WHERE Dud.TorCode = Tor.Code AND Dud.Getudo = ? AND Dur.TorCode = Tor.Code)"),
        oneCustomer ? QStringLiteral("Tor.Code = ?") : QStringLiteral("Tor.Sime = ? AND Tor.TbnCode = ?"));
}

// The month's slips from the day rule: each customer day with a delivery left after the
// stops and the changes is a slip, numbered in customer and date order with the k-th number
// from the office's counter that no slip of the office has yet (a number taken by a stored slip
// is passed over); its lines are numbered by contract line, the extra deliveries after them by
// product. A line a change sets to 0 makes no slip line. The numbered lines go into the work
// table NewSlipLines, from which the headers and the lines are written. The stored numbers at
// or above the counter (Taken, almost always none) are read once for the run, not once again
// for every line that counts in them.
const QString numberLinesSql = QStringLiteral(
    "WITH Deliveries AS (") + DeliveryRule::Query() + QStringLiteral("), "
    "Ranked AS (SELECT Deliveries.*, DENSE_RANK() OVER (ORDER BY TorCode, Hizuke) - 1 AS K, "
    "ROW_NUMBER() OVER (PARTITION BY TorCode, Hizuke ORDER BY TorNo, HinCode) AS Eda FROM Deliveries "
    "WHERE Stopped = 0 AND Suu <> 0), "
    "Taken AS MATERIALIZED (SELECT Dno - ? - (ROW_NUMBER() OVER (ORDER BY Dno) - 1) AS FreeBefore FROM Dur "
    "WHERE EigCode = ? AND Dno >= ?) "
    "INSERT INTO NewSlipLines (Dno, Eda, TorCode, TanCode, Hizuke, HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, "
    "ZeiFlag, Zeigaku, Zeiritu, Unpriced) "
    "SELECT ? + K + (SELECT COUNT(*) FROM Taken WHERE Taken.FreeBefore <= Ranked.K), Eda, TorCode, TanCode, Hizuke, "
    "HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, Zeiritu, Unpriced FROM Ranked");

// The run's new lines as the ledger run groups them (office and month key bound): every
// line is of kind 0 on a slip of destination 0.
const QString newLinesForLedger = QStringLiteral("SELECT CAST(? AS INTEGER), 0, CAST(? AS INTEGER), TorCode, 0, "
                                                 "ZeiFlag, UGaku, Zeigaku FROM NewSlipLines");

// Customer days with a delivery that a stop took out.
const QString stoppedDaysSql = QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT TorCode, Hizuke FROM (")
                               + DeliveryRule::Query()
                               + QStringLiteral(") Deliveries WHERE Stopped = 1) StoppedDays");

// The month's generation for the customers of one statement: the contract reader turns the
// contracts into the day rule's rows, and a few statements write the slips.
class MonthGeneration
{
public:
    MonthGeneration(Context &ctx, int month, int closingDay, const GenerationProgress &progress)
        : m_ctx(ctx)
        , m_progress(progress)
        , m_month(month)
        , m_office(ctx.settings.SalesOfficeCode)
        , m_contracts(ctx)
    {
        const int year = CalendarYearOfMonthKey(month, ctx.settings);
        m_start = BillingPeriodStart(year, month, closingDay);
        m_end = BillingPeriodEnd(year, month, closingDay);
    }

    QDate periodStart() const { return m_start; }
    QDate periodEnd() const { return m_end; }

    // Reads the contracts of the customers `contracts` selects (its values bound after the
    // month) and writes their slips into `result`.
    void run(Statement &contracts, int total, GenerationResult &result)
    {
        DeliveryRule rule(m_ctx.YearDatabase, m_start, m_end, m_contracts.rates());
        if (m_progress.progress)
            m_progress.progress(0, total);
        m_contracts.read(contracts, rule, m_progress.customer, [this, total](int done) {
            if (m_progress.progress)
                m_progress.progress(done, total);
        });
        write(result);
    }

private:
    // Numbers and writes the slips of the deliveries, raises the office's counter once and
    // fills in the run's figures.
    void write(GenerationResult &result)
    {
        Database &db = m_ctx.YearDatabase;
        const int first = ReadSlipCounter(db, QStringLiteral("Dur"), m_office);
        db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS NewSlipLines (Dno INTEGER, Eda INTEGER, "
                                  "TorCode INTEGER, TanCode INTEGER, Hizuke TEXT, HinCode TEXT, HinNamae TEXT, "
                                  "TniCode INTEGER, Suu INTEGER, UTanka BIGINT, UGaku BIGINT, ZeiFlag INTEGER, "
                                  "Zeigaku BIGINT, Zeiritu BIGINT, Unpriced INTEGER)"));
        db.execute(QStringLiteral("DELETE FROM NewSlipLines"));
        db.execute(numberLinesSql, {first, m_office, first, first});
        db.execute(QStringLiteral("INSERT INTO Dur (Dno, EigCode, Hizuke, TorCode, NouCode, Kubun, TbnCode, TanCode, "
                                  "TakCode, SNo, Koguchi, Tekiyo, Point) SELECT Dno, ?, Hizuke, TorCode, 0, 0, 0, "
                                  "TanCode, 0, 0, 0, ' ', 0 FROM NewSlipLines WHERE Eda = 1"),
                   {m_office});
        db.execute(QStringLiteral("INSERT INTO Dud (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, Kubun, HinCode, "
                                  "SizCode, HinNamae, SizNamae, TniCode, Suu, STanka, SGaku, UTanka, UGaku, ZeiFlag, "
                                  "Zeigaku, ThiFlag, Zeiritu) SELECT Dno, Eda, ?, ?, Hizuke, TorCode, 0, HinCode, ?, "
                                  "HinNamae, ' ', TniCode, Suu, 0, 0, UTanka, UGaku, ZeiFlag, Zeigaku, 0, Zeiritu "
                                  "FROM NewSlipLines"),
                   {m_office, m_month, noSize});
        RefreshPlannerStatistics(db, {u"Dur"_qs, u"Dud"_qs, u"NewSlipLines"_qs});

        std::map<int, int> slipsOf;
        int next = first;
        {
            Statement q(db, QStringLiteral("SELECT TorCode, SUM(CASE WHEN Eda = 1 THEN 1 ELSE 0 END), COUNT(*), "
                                           "SUM(Unpriced), MAX(Dno) FROM NewSlipLines GROUP BY TorCode"));
            while (q.step()) {
                const int slips = q.column(1).toInt();
                slipsOf[q.column(0).toInt()] = slips;
                result.slips += slips;
                result.lines += q.column(2).toInt();
                result.unpricedLines += q.column(3).toInt();
                next = std::max(next, q.column(4).toInt() + 1);
            }
        }
        RaiseSlipCounter(db, QStringLiteral("Dur"), m_office, next);
        result.stoppedDays = db.scalar(stoppedDaysSql).toInt();

        for (const ContractDeliveries::Customer &c : m_contracts.customers()) {
            if (c.passedOver)
                ++result.customersPassedOver;
            else if (slipsOf.count(c.code) != 0)
                ++result.customersGenerated;
            else
                result.customersWithoutSlips.push_back({c.code, c.name.trimmed()});
        }
        result.linesWithoutProduct = m_contracts.linesWithoutProduct();
        result.firstSlipNumber = first;
        result.nextSlipNumber = next;
        result.warnings = m_contracts.warnings();
    }

    Context &m_ctx;
    GenerationProgress m_progress;
    int m_month;
    int m_office;
    ContractDeliveries m_contracts;
    QDate m_start;
    QDate m_end;
};

} // namespace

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
    MonthGeneration generation(ctx, request.month, request.closingDay, progress);
    result.periodStart = generation.periodStart();
    result.periodEnd = generation.periodEnd();

    const bool oneCustomer = request.customer != 0;
    result.customersSelected
        = oneCustomer ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tor WHERE Code = ?"), {request.customer}).toInt()
                      : db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tor WHERE Sime = ? AND TbnCode = ?"),
                                  {request.closingDay, ctx.settings.CustomerClass})
                            .toInt();
    if (result.customersSelected == 0 && !oneCustomer) {
        result.firstSlipNumber = result.nextSlipNumber = ReadSlipCounter(db, QStringLiteral("Dur"),
                                                                         ctx.settings.SalesOfficeCode);
        return result; // nobody in the group: no slips and no ledger run
    }
    result.customerFound = result.customersSelected > 0;
    if (result.customerFound) {
        Statement contracts(db, contractsSql(oneCustomer));
        if (oneCustomer)
            contracts.bindAll({request.month, request.customer});
        else
            contracts.bindAll({request.month, request.closingDay, ctx.settings.CustomerClass});
        generation.run(contracts, result.customersSelected, result);
    } else {
        result.firstSlipNumber = result.nextSlipNumber = ReadSlipCounter(db, QStringLiteral("Dur"),
                                                                         ctx.settings.SalesOfficeCode);
    }

    if (result.customerFound) // the lines just written, from the run's table of them
        result.ledger = PostNewAndWaitingLines(ctx, newLinesForLedger, {ctx.settings.SalesOfficeCode, request.month},
                                               result.lines, progress.ledger);
    else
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
