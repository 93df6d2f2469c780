#include "billing/CustomerMonth.h"

#include "store/Database.h"

namespace {

// The sums of a customer's month rows of destination 0 for an office and month key; the
// office and month key are the first values bound.
const QString monthSums = QStringLiteral("SUM(Zenkaigaku), SUM(Gaku), SUM(HGaku), SUM(NGaku), SUM(KGaku), "
                                         "SUM(Zeigaku), SUM(NTotal) FROM TtoD "
                                         "WHERE NouCode = 0 AND EigCode = ? AND Getudo = ?");

// The month from the sums in columns first.. (Null sums, no row, read as 0).
CustomerMonth monthOf(const Statement &q, int first, int monthKey)
{
    CustomerMonth m;
    m.monthKey = monthKey;
    m.Zenkaigaku = q.column(first).toCurrency();
    m.Gaku = q.column(first + 1).toCurrency() + q.column(first + 2).toCurrency() + q.column(first + 3).toCurrency()
             + q.column(first + 4).toCurrency();
    m.Zeigaku = q.column(first + 5).toCurrency();
    m.NTotal = q.column(first + 6).toCurrency();
    return m;
}

} // namespace

CustomerMonthReader::CustomerMonthReader(Database &db)
    : m_month(db, u"SELECT "_qs + monthSums + u" AND TorCode = ?"_qs)
{
}

CustomerMonth CustomerMonthReader::read(int customer, int office, int monthKey)
{
    CustomerMonth m;
    m.monthKey = monthKey;
    m_month.bindAll({office, monthKey, customer});
    if (m_month.step())
        m = monthOf(m_month, 0, monthKey);
    m_month.reset();
    return m;
}

CustomerMonth ReadCustomerMonth(Database &db, int customer, int office, int monthKey)
{
    return CustomerMonthReader(db).read(customer, office, monthKey);
}

std::map<int, CustomerMonth> ReadCustomerMonths(Database &db, int office, int monthKey, const QString &customers,
                                                const std::vector<Value> &customerValues)
{
    std::vector<Value> values{office, monthKey};
    values.insert(values.end(), customerValues.begin(), customerValues.end());
    Statement q(db, u"SELECT TorCode, "_qs + monthSums + u" AND TorCode IN ("_qs + customers
                        + u") GROUP BY TorCode"_qs);
    q.bindAll(values);
    std::map<int, CustomerMonth> months;
    while (q.step())
        months.emplace(q.column(0).toInt(), monthOf(q, 1, monthKey));
    return months;
}
