#include "billing/DeliveryRule.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/WorkTables.h"

namespace {

const QString weeklyColumns = QStringLiteral(
    "TorCode, TanCode, TorNo, Youbi, Product, HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, "
    "Zeiritu, SDate, EDate, Unpriced");
constexpr int weeklyColumnCount = 17;
// The rows held before they are written: a thousand.
constexpr size_t pendingValues = 1000 * weeklyColumnCount;

} // namespace

DeliveryRule::DeliveryRule(Database &db, const QDate &first, const QDate &last)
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
    m_pending.reserve(pendingValues);
}

void DeliveryRule::add(const WeeklyDelivery &d)
{
    m_pending.insert(m_pending.end(),
                     {d.customer, d.staff, d.lineNo, d.weekday, d.product, d.storedCode, d.storedName, d.unit,
                      d.quantity, d.unitPrice, d.amount, d.taxFlag, d.tax, d.taxRate, Value(d.first), Value(d.last),
                      d.unpriced ? 1 : 0});
    if (m_pending.size() >= pendingValues)
        flush();
}

void DeliveryRule::flush()
{
    InsertRows(m_db, QStringLiteral("INSERT INTO WeeklyDeliveries (") + weeklyColumns + u')', weeklyColumnCount,
               m_pending);
    m_pending.clear();
}

QString DeliveryRule::Query()
{
    return QStringLiteral(
        "SELECT W.TorCode, W.TanCode, D.Hizuke, W.TorNo, W.HinCode, W.HinNamae, W.TniCode, W.Suu, W.UTanka, "
        "W.UGaku, W.ZeiFlag, W.Zeigaku, W.Zeiritu, W.Unpriced, "
        "CASE WHEN EXISTS (SELECT 1 FROM PeriodStops S WHERE S.TorCode = W.TorCode "
        "AND (S.SDate IS NULL OR S.SDate <= D.Hizuke) AND S.EDate >= D.Hizuke "
        "AND (S.Product = '' OR S.Product = W.Product)) THEN 1 ELSE 0 END AS Stopped "
        "FROM WeeklyDeliveries W INNER JOIN PeriodDays D ON D.Youbi = W.Youbi AND D.Hizuke >= W.SDate "
        "AND D.Hizuke <= W.EDate");
}
