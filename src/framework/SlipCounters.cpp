#include "framework/SlipCounters.h"

#include "store/Database.h"

#include <stdexcept>

namespace {

// The counter field of a slip table; only the two known names pass.
QString counterField(const QString &table)
{
    if (table.compare(u"Dur", Qt::CaseInsensitive) == 0)
        return QStringLiteral("DurNo");
    if (table.compare(u"Dny", Qt::CaseInsensitive) == 0)
        return QStringLiteral("DnyNo");
    throw std::invalid_argument("slip counter: unknown slip table " + table.toStdString());
}

} // namespace

int ReadSlipCounter(Database &db, const QString &table, int office)
{
    const QString field = counterField(table);
    const Value v = db.scalar(u"SELECT "_qs + field + u" FROM Eig WHERE Code = ?"_qs, {office});
    return static_cast<int>(v.toInt64());
}

void RaiseSlipCounter(Database &db, const QString &table, int office, int number)
{
    const QString field = counterField(table);
    // One statement, so the comparison and the write cannot be separated.
    db.execute(u"UPDATE Eig SET "_qs + field + u" = ? WHERE Code = ? AND COALESCE("_qs + field + u", 0) < ?"_qs,
               {number, office, number});
}
