#include "billing/DebitCustomers.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

namespace {

const QString customerColumns = u"SELECT Code, Namae, TanCode, Sime, Shicode, FkGinko, FkGinkoMei, FkShiten, "
                                "FkShitenMei, FkShurui, FkKoza, FkMeigi, FkKokyaku FROM Tor "_qs;

QString trimmed(const Value &v)
{
    return NullToEmpty(v).trimmed();
}

DebitCustomer customerOf(const Statement &q)
{
    DebitCustomer c;
    c.code = q.column(0).toInt();
    c.name = trimmed(q.column(1));
    c.staff = q.column(2).toInt();
    c.closingDay = q.column(3).toInt();
    c.collection = q.column(4).toInt();
    c.account.bank = trimmed(q.column(5));
    c.account.bankName = trimmed(q.column(6));
    c.account.branch = trimmed(q.column(7));
    c.account.branchName = trimmed(q.column(8));
    c.account.kind = q.column(9).toInt();
    c.account.number = trimmed(q.column(10));
    c.account.holder = trimmed(q.column(11));
    c.account.customerNumber = trimmed(q.column(12));
    return c;
}

std::vector<DebitCustomer> readCustomers(Database &db, const QString &where, const std::vector<Value> &params)
{
    std::vector<DebitCustomer> customers;
    Statement q(db, customerColumns + where + u" ORDER BY Code"_qs);
    q.bindAll(params);
    while (q.step())
        customers.push_back(customerOf(q));
    return customers;
}

} // namespace

QString DebitCustomer::bankNumber() const
{
    return account.customerNumber.isEmpty() ? QString::number(code) : account.customerNumber;
}

std::vector<DebitCustomer> ReadDebitCustomers(Database &db, int customerClass, int closingDay)
{
    QString where = u"WHERE TbnCode = ? AND Shicode = ?"_qs;
    std::vector<Value> params{customerClass, DebitCollection};
    if (closingDay != 0) {
        where += u" AND Sime = ?"_qs;
        params.emplace_back(closingDay);
    }
    return readCustomers(db, where, params);
}

std::vector<DebitCustomer> ReadAllDebitAccounts(Database &db)
{
    return readCustomers(db, QString(), {});
}

DebitHeader ReadDebitConsignor(Database &db)
{
    DebitHeader h;
    Statement q(db, u"SELECT FkItaku, FkItakuMei, FkGinko, FkGinkoMei, FkShiten, FkShitenMei, FkShurui, FkKoza "
                    "FROM Com"_qs);
    if (!q.step())
        return h;
    h.consignor = trimmed(q.column(0));
    h.consignorName = trimmed(q.column(1));
    h.account.bank = trimmed(q.column(2));
    h.account.bankName = trimmed(q.column(3));
    h.account.branch = trimmed(q.column(4));
    h.account.branchName = trimmed(q.column(5));
    h.account.kind = q.column(6).toInt();
    h.account.number = trimmed(q.column(7));
    return h;
}

QString SignificantDigits(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}
