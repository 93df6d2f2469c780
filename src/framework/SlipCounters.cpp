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

// The slip table itself, by the same two names.
QString slipTable(const QString &table)
{
    return counterField(table).left(3);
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

SlipNumberTaker::SlipNumberTaker(Database &db, const QString &table, int office)
    : m_db(db)
    , m_table(slipTable(table))
    , m_office(office)
    , m_first(ReadSlipCounter(db, m_table, office))
    , m_next(m_first)
    , m_highestStored(db.scalar(u"SELECT MAX(Dno) FROM "_qs + m_table + u" WHERE EigCode = ?"_qs, {office}).toInt())
    , m_taken(db, u"SELECT 1 FROM "_qs + m_table + u" WHERE EigCode = ? AND Dno = ?"_qs)
{
}

bool SlipNumberTaker::taken(int number)
{
    if (number > m_highestStored)
        return false; // above every stored number: no query needed
    m_taken.bindAll({m_office, number});
    const bool found = m_taken.step();
    m_taken.reset();
    return found;
}

int SlipNumberTaker::take()
{
    int number = m_next;
    while (taken(number))
        ++number;
    m_next = number + 1;
    return number;
}

void SlipNumberTaker::finish()
{
    RaiseSlipCounter(m_db, m_table, m_office, m_next);
}
