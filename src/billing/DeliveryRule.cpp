#include "billing/DeliveryRule.h"

#include "store/Database.h"

#include <QStringList>

namespace {

const QString weeklyColumns = QStringLiteral(
    "TorCode, TanCode, TorNo, Youbi, Product, HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, "
    "Zeiritu, SDate, EDate, Unpriced");
constexpr int weeklyColumnCount = 17;

// Rows a statement: well below the engines' limits on bound values.
constexpr int batchRows = 1000;

// A multi-row INSERT of `rows` rows of `columns` bound values each.
QString insertSql(const QString &table, const QString &columnList, int columns, int rows)
{
    QString row = QStringLiteral("(?") + QStringLiteral(", ?").repeated(columns - 1) + u')';
    QStringList all;
    all.reserve(rows);
    for (int i = 0; i < rows; ++i)
        all << row;
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columnList + QStringLiteral(") VALUES ")
           + all.join(u", "_qs);
}

// A work table of this connection, empty.
void openWorkTable(Database &db, const QString &name, const QString &columns)
{
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + name + QStringLiteral(" (") + columns + u')');
    db.execute(QStringLiteral("DELETE FROM ") + name);
}

} // namespace

DeliveryRule::DeliveryRule(Database &db, const QDate &first, const QDate &last)
    : m_db(db)
{
    openWorkTable(db, QStringLiteral("PeriodDays"), QStringLiteral("Hizuke TEXT, Youbi INTEGER"));
    openWorkTable(db, QStringLiteral("WeeklyDeliveries"),
                  QStringLiteral("TorCode INTEGER, TanCode INTEGER, TorNo INTEGER, Youbi INTEGER, Product TEXT, "
                                 "HinCode TEXT, HinNamae TEXT, TniCode INTEGER, Suu INTEGER, UTanka BIGINT, "
                                 "UGaku BIGINT, ZeiFlag INTEGER, Zeigaku BIGINT, Zeiritu BIGINT, SDate TEXT, "
                                 "EDate TEXT, Unpriced INTEGER"));
    std::vector<Value> days;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        days.emplace_back(d);
        days.emplace_back(d.dayOfWeek() % 7); // Sunday 0
    }
    if (!days.empty())
        db.execute(insertSql(QStringLiteral("PeriodDays"), QStringLiteral("Hizuke, Youbi"), 2,
                             static_cast<int>(days.size() / 2)),
                   days);
    m_pending.reserve(static_cast<size_t>(batchRows) * weeklyColumnCount);
}

void DeliveryRule::add(const WeeklyDelivery &d)
{
    m_pending.insert(m_pending.end(),
                     {d.customer, d.staff, d.lineNo, d.weekday, d.product, d.storedCode, d.storedName, d.unit,
                      d.quantity, d.unitPrice, d.amount, d.taxFlag, d.tax, d.taxRate, Value(d.first), Value(d.last),
                      d.unpriced ? 1 : 0});
    if (++m_pendingRows == batchRows)
        flush();
}

void DeliveryRule::flush()
{
    if (m_pendingRows == 0)
        return;
    m_db.execute(insertSql(QStringLiteral("WeeklyDeliveries"), weeklyColumns, weeklyColumnCount, m_pendingRows),
                 m_pending);
    m_pending.clear();
    m_pendingRows = 0;
}

QString DeliveryRule::Query()
{
    return QStringLiteral(
        "SELECT W.TorCode, W.TanCode, D.Hizuke, W.TorNo, W.HinCode, W.HinNamae, W.TniCode, W.Suu, W.UTanka, "
        "W.UGaku, W.ZeiFlag, W.Zeigaku, W.Zeiritu, W.Unpriced, "
        "CASE WHEN EXISTS (SELECT 1 FROM Rusu WHERE Rusu.TorCode = W.TorCode AND Rusu.SDate <= D.Hizuke "
        "AND Rusu.EDate >= D.Hizuke AND (Rusu.HinCode IS NULL OR TRIM(Rusu.HinCode) = '' "
        "OR TRIM(Rusu.HinCode) = W.Product)) THEN 1 ELSE 0 END AS Stopped "
        "FROM WeeklyDeliveries W INNER JOIN PeriodDays D ON D.Youbi = W.Youbi AND D.Hizuke >= W.SDate "
        "AND D.Hizuke <= W.EDate");
}
