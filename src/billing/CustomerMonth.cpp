#include "billing/CustomerMonth.h"

#include "store/Database.h"

CustomerMonthReader::CustomerMonthReader(Database &db)
    : m_month(db, QStringLiteral("SELECT SUM(Zenkaigaku), SUM(Gaku), SUM(HGaku), SUM(NGaku), SUM(KGaku), "
                                 "SUM(Zeigaku), SUM(NTotal) FROM TtoD "
                                 "WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? AND Getudo = ?"))
{
}

CustomerMonth CustomerMonthReader::read(int customer, int office, int monthKey)
{
    CustomerMonth m;
    m.monthKey = monthKey;
    m_month.bindAll({customer, office, monthKey});
    if (m_month.step()) { // Null sums (no row) read as 0
        m.Zenkaigaku = m_month.column(0).toCurrency();
        m.Gaku = m_month.column(1).toCurrency() + m_month.column(2).toCurrency() + m_month.column(3).toCurrency()
                 + m_month.column(4).toCurrency();
        m.Zeigaku = m_month.column(5).toCurrency();
        m.NTotal = m_month.column(6).toCurrency();
    }
    m_month.reset();
    return m;
}

CustomerMonth ReadCustomerMonth(Database &db, int customer, int office, int monthKey)
{
    return CustomerMonthReader(db).read(customer, office, monthKey);
}
