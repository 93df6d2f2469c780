#include "billing/DeliveryRule.h"

#include "framework/ProductCodes.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/WorkTables.h"

#include <array>

namespace {

const QString weeklyColumns = QStringLiteral(
    "TorCode, TanCode, TorNo, Youbi, Product, HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, "
    "Zeiritu, SDate, EDate, Unpriced");
constexpr int weeklyColumnCount = 17;
// The rows held before they are written: a thousand.
constexpr size_t pendingValues = 1000 * weeklyColumnCount;

// A line's quantity on a changed day, with the amounts that follow from it.
const QString changedColumns = QStringLiteral(
    "TorCode, TanCode, Hizuke, TorNo, Product, HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, "
    "Zeiritu, Unpriced, SDate, EDate");
constexpr int changedColumnCount = 17;

// A change priced as an extra delivery.
const QString extraColumns = QStringLiteral(
    "TorCode, TanCode, Hizuke, Product, HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, Zeiritu, "
    "Unpriced");
constexpr int extraColumnCount = 14;

} // namespace

DeliveryRule::DeliveryRule(Database &db, const QDate &first, const QDate &last, const TaxRates &rates)
    : m_db(db)
{
    OpenRunTable(db, QStringLiteral("PeriodDays"), QStringLiteral("Hizuke TEXT, Youbi INTEGER"));
    OpenRunTable(db, QStringLiteral("WeeklyDeliveries"),
                 QStringLiteral("TorCode INTEGER, TanCode INTEGER, TorNo INTEGER, Youbi INTEGER, Product TEXT, "
                                "HinCode TEXT, HinNamae TEXT, TniCode INTEGER, Suu INTEGER, UTanka BIGINT, "
                                "UGaku BIGINT, ZeiFlag INTEGER, Zeigaku BIGINT, Zeiritu BIGINT, SDate TEXT, "
                                "EDate TEXT, Unpriced INTEGER"));
    std::vector<Value> days;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        days.emplace_back(d);
        days.emplace_back(d.dayOfWeek() % 7); // Sunday 0
        m_periodWeekdays[static_cast<size_t>(d.dayOfWeek() % 7)] = true;
    }
    InsertRows(db, QStringLiteral("INSERT INTO PeriodDays (Hizuke, Youbi)"), 2, days);

    // The stops stored as touching the period, as a stop is understood: its product code
    // trimmed (blank: every product), an unreadable first day reaching back without end
    // (Null), and one with an unreadable last day stopping nothing.
    OpenRunTable(db, QStringLiteral("PeriodStops"),
                 QStringLiteral("TorCode INTEGER, SDate TEXT, EDate TEXT, Product TEXT"));
    // Each delivery looks for its customer's stops.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS PeriodStopsOfCustomer ON PeriodStops (TorCode)"));
    std::vector<Value> stops;
    {
        Statement q(db,
                    QStringLiteral("SELECT TorCode, SDate, EDate, HinCode FROM Rusu WHERE SDate <= ? AND EDate >= ?"));
        q.bindAll({Value(last), Value(first)});
        while (q.step()) {
            const QDate stopLast = q.column(2).toDate();
            if (!stopLast.isValid())
                continue;
            stops.insert(stops.end(), {q.column(0).toInt(), Value(q.column(1).toDate()), Value(stopLast),
                                       NullToEmpty(q.column(3)).trimmed()});
        }
    }
    InsertRows(db, QStringLiteral("INSERT INTO PeriodStops (TorCode, SDate, EDate, Product)"), 4, stops);

    // The changes of the period: held here until their customer's lines are added, when the
    // lines they change and the extra deliveries they may be are written.
    OpenRunTable(db, QStringLiteral("ChangedLines"),
                 QStringLiteral("TorCode INTEGER, TanCode INTEGER, Hizuke TEXT, TorNo INTEGER, Product TEXT, "
                                "HinCode TEXT, HinNamae TEXT, TniCode INTEGER, Suu INTEGER, UTanka BIGINT, "
                                "UGaku BIGINT, ZeiFlag INTEGER, Zeigaku BIGINT, Zeiritu BIGINT, Unpriced INTEGER, "
                                "SDate TEXT, EDate TEXT"));
    // Each delivery looks for a change of its day.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ChangedLinesOfDay ON ChangedLines (TorCode, Hizuke)"));
    OpenRunTable(db, QStringLiteral("PeriodChanges"),
                 QStringLiteral("TorCode INTEGER, TanCode INTEGER, Hizuke TEXT, Product TEXT, HinCode TEXT, "
                                "HinNamae TEXT, TniCode INTEGER, Suu INTEGER, UTanka BIGINT, UGaku BIGINT, "
                                "ZeiFlag INTEGER, Zeigaku BIGINT, Zeiritu BIGINT, Unpriced INTEGER"));
    {
        Statement q(db, QStringLiteral(
                            "SELECT R.TorCode, R.Hizuke, R.Suu, Tor.TanCode, Tor.RCode, Tor.Zeituuchi, Tor.HsuType, "
                            "Tor.Hsu, Hin.Code, Hin.Namae, Hin.TniCode, Hin.Teika, Hin.Uri1, Hin.Uri2, Hin.Uri3, "
                            "Hin.Uri4, Hin.Uri5, Hin.Keigen FROM (Rinji R INNER JOIN Tor ON Tor.Code = R.TorCode) "
                            "INNER JOIN Hin ON Hin.Code = R.HinCode WHERE R.Hizuke >= ? AND R.Hizuke <= ?"));
        q.bindAll({Value(first), Value(last)});
        while (q.step()) {
            const int customer = q.column(0).toInt();
            const QDate date = q.column(1).toDate();
            if (!date.isValid())
                continue;
            HeldChange c{date, NullToEmpty(q.column(8)), q.column(2).toInt(),
                         CustomerTaxRule{q.column(5).toInt(), q.column(6).toInt(), q.column(7).toInt(), false}};
            std::array<Currency, 6> levelPrices;
            for (int level = 0; level < 6; ++level)
                levelPrices[static_cast<size_t>(level)] = q.column(11 + level).toCurrency();
            const std::optional<Currency> price = SlipUnitPrice(levelPrices, q.column(4).toInt());
            const Currency unitPrice = price.value_or(Currency());
            const Currency amount = LineAmount(c.quantity, unitPrice);
            const Currency rate = rates.ofClass(q.column(17).toInt());
            constexpr int taxed = 0;
            std::vector<Value> &extras = m_extras[customer];
            extras.insert(extras.end(),
                          {customer, q.column(3).toInt(), Value(date), c.product, ProductCodeKey(c.product),
                           EmptyToSpace(NullToEmpty(q.column(9))), q.column(10).toInt(), c.quantity, unitPrice,
                           amount, taxed, c.taxRule.lineTax(taxed, amount, rate), rate, price ? 0 : 1});
            m_changes[customer].push_back(c);
        }
    }
    m_pending.reserve(pendingValues);
}

void DeliveryRule::add(const WeeklyDelivery &d)
{
    if (m_linesSeen.insert({d.customer, d.lineNo}).second)
        addChangedDays(d);
    if (d.weekday < 0 || d.weekday > 6 || !m_periodWeekdays[static_cast<size_t>(d.weekday)])
        return; // no day of the period falls on it: the rule's join would find none
    m_pending.insert(m_pending.end(),
                     {d.customer, d.staff, d.lineNo, d.weekday, d.product, d.storedCode, d.storedName, d.unit,
                      d.quantity, d.unitPrice, d.amount, d.taxFlag, d.tax, d.taxRate, Value(d.first), Value(d.last),
                      d.unpriced ? 1 : 0});
    if (m_pending.size() >= pendingValues)
        writePending();
}

// The first time a line is added: its days that a change of its product sets, each with the
// amounts of the change's quantity at the line's price and tax; and the customer's changes as
// extra deliveries, of which Query() keeps those no line covers.
void DeliveryRule::addChangedDays(const WeeklyDelivery &d)
{
    const auto changes = m_changes.find(d.customer);
    if (changes == m_changes.end())
        return;
    if (const auto extras = m_extras.find(d.customer); extras != m_extras.end()) {
        m_pendingExtras.insert(m_pendingExtras.end(), extras->second.begin(), extras->second.end());
        m_extras.erase(extras);
    }
    for (const HeldChange &c : changes->second) {
        if (c.product != d.product || c.date < d.first || c.date > d.last)
            continue;
        const Currency amount = LineAmount(c.quantity, d.unitPrice);
        m_pendingChanged.insert(m_pendingChanged.end(),
                                {d.customer, d.staff, Value(c.date), d.lineNo, d.product, d.storedCode, d.storedName,
                                 d.unit, c.quantity, d.unitPrice, amount, d.taxFlag,
                                 c.taxRule.lineTax(d.taxFlag, amount, d.taxRate), d.taxRate, d.unpriced ? 1 : 0,
                                 Value(d.first), Value(d.last)});
    }
}

void DeliveryRule::writePending()
{
    InsertRows(m_db, QStringLiteral("INSERT INTO WeeklyDeliveries (") + weeklyColumns + u')', weeklyColumnCount,
               m_pending);
    m_pending.clear();
    InsertRows(m_db, QStringLiteral("INSERT INTO ChangedLines (") + changedColumns + u')', changedColumnCount,
               m_pendingChanged);
    m_pendingChanged.clear();
    InsertRows(m_db, QStringLiteral("INSERT INTO PeriodChanges (") + extraColumns + u')', extraColumnCount,
               m_pendingExtras);
    m_pendingExtras.clear();
}

void DeliveryRule::flush()
{
    writePending();
    // The work tables are complete: the engine plans Query() over them from here on.
    RefreshPlannerStatistics(m_db, {u"PeriodDays"_qs, u"WeeklyDeliveries"_qs, u"PeriodStops"_qs, u"ChangedLines"_qs,
                                    u"PeriodChanges"_qs});
}

QString DeliveryRule::Query()
{
    // The contract lines on the days no change sets; the changed days of the lines (the first
    // line of a product taking the change's quantity, any further one 0), which no stop takes
    // out; and the changes no line covers, as extra deliveries.
    return QStringLiteral(
               "SELECT W.TorCode, W.TanCode, D.Hizuke, W.TorNo, W.HinCode, W.HinNamae, W.TniCode, W.Suu, W.UTanka, "
               "W.UGaku, W.ZeiFlag, W.Zeigaku, W.Zeiritu, W.Unpriced, "
               "CASE WHEN EXISTS (SELECT 1 FROM PeriodStops S WHERE S.TorCode = W.TorCode "
               "AND (S.SDate IS NULL OR S.SDate <= D.Hizuke) AND S.EDate >= D.Hizuke "
               "AND (S.Product = '' OR S.Product = W.Product)) THEN 1 ELSE 0 END AS Stopped, "
               "0 AS Changed, W.SDate, W.EDate, W.Product "
               "FROM WeeklyDeliveries W INNER JOIN PeriodDays D ON D.Youbi = W.Youbi AND D.Hizuke >= W.SDate "
               "AND D.Hizuke <= W.EDate "
               "WHERE NOT EXISTS (SELECT 1 FROM ChangedLines C WHERE C.TorCode = W.TorCode AND C.Hizuke = D.Hizuke "
               "AND C.TorNo = W.TorNo) "
               "UNION ALL "
               "SELECT C.TorCode, C.TanCode, C.Hizuke, C.TorNo, C.HinCode, C.HinNamae, C.TniCode, "
               "CASE WHEN F.TorNo IS NULL THEN C.Suu ELSE 0 END, C.UTanka, "
               "CASE WHEN F.TorNo IS NULL THEN C.UGaku ELSE 0 END, C.ZeiFlag, "
               "CASE WHEN F.TorNo IS NULL THEN C.Zeigaku ELSE 0 END, C.Zeiritu, C.Unpriced, 0, 1, C.SDate, C.EDate, "
               "C.Product "
               "FROM ChangedLines C LEFT JOIN (SELECT TorCode, Hizuke, Product, MIN(TorNo) AS TorNo FROM ChangedLines "
               "GROUP BY TorCode, Hizuke, Product) F ON F.TorCode = C.TorCode AND F.Hizuke = C.Hizuke "
               "AND F.Product = C.Product AND F.TorNo < C.TorNo "
               "UNION ALL "
               "SELECT X.TorCode, X.TanCode, X.Hizuke, ")
           + QString::number(ExtraLineNo)
           + QStringLiteral(", X.HinCode, X.HinNamae, X.TniCode, X.Suu, X.UTanka, X.UGaku, X.ZeiFlag, X.Zeigaku, "
                            "X.Zeiritu, X.Unpriced, 0, 1, NULL, NULL, X.Product FROM PeriodChanges X "
                            "WHERE NOT EXISTS (SELECT 1 FROM ChangedLines C WHERE C.TorCode = X.TorCode "
                            "AND C.Hizuke = X.Hizuke AND C.Product = X.Product)");
}
