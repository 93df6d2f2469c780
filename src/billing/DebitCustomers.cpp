/*
 * Reads direct-debit customers and the company's consignor settings from the store. Every customer
 * query shares one column list, so customerOf can read each row by fixed column positions, with
 * the bank account starting at column 5. ReadDebitCustomers and ReadAllDebitAccounts only build
 * the condition and its values, and ReadCustomerAccounts runs the statement.
 */
#include "billing/DebitCustomers.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

namespace {

// The caller's condition is appended right after "FROM Tor ", so it must begin with WHERE or be
// empty.
const QString customerColumns = u"SELECT Code, Namae, TanCode, Sime, Shicode, "_qs + BankAccountColumns(true)
                                + u" FROM Tor "_qs;

// Column positions follow customerColumns: code, name, staff, closing day, collection method, then
// the account from column 5.
DebitCustomer customerOf(const Statement &q)
{
    DebitCustomer c;
    c.code = q.column(0).toInt();
    c.name = NullToEmpty(q.column(1)).trimmed();
    c.staff = q.column(2).toInt();
    c.closingDay = q.column(3).toInt();
    c.collection = q.column(4).toInt();
    c.account = ReadBankAccount(q, 5, true);
    return c;
}

} // namespace

std::vector<DebitCustomer> ReadCustomerAccounts(Database &db, const QString &where, const std::vector<Value> &values,
                                                const QString &orderBy)
{
    std::vector<DebitCustomer> customers;
    Statement q(db, customerColumns + where + u" ORDER BY "_qs + orderBy);
    q.bindAll(values);
    while (q.step())
        customers.push_back(customerOf(q));
    return customers;
}

QString DebitCustomer::bankNumber() const
{
    // A blank FkKokyaku with customer code 42 gives "42".
    return account.customerNumber.isEmpty() ? QString::number(code) : account.customerNumber;
}

std::vector<DebitCustomer> ReadDebitCustomers(Database &db, int customerClass, int closingDay)
{
    QString where = u"WHERE TbnCode = ? AND Shicode = ?"_qs;
    // Values are bound in placeholder order: class, debit collection method, then the closing day
    // when one is given.
    std::vector<Value> params{customerClass, DebitCollection};
    if (closingDay != 0) {
        where += u" AND Sime = ?"_qs;
        params.emplace_back(closingDay);
    }
    return ReadCustomerAccounts(db, where, params, u"Code"_qs);
}

std::vector<DebitCustomer> ReadAllDebitAccounts(Database &db)
{
    return ReadCustomerAccounts(db, QString(), {}, u"Code"_qs);
}

DebitHeader ReadDebitConsignor(Database &db)
{
    DebitHeader h;
    Statement q(db, u"SELECT FkItaku, FkItakuMei, "_qs + BankAccountColumns(false) + u" FROM Com"_qs);
    // Without a Com row the header comes back empty, account included.
    if (!q.step())
        return h;
    h.consignor = NullToEmpty(q.column(0)).trimmed();
    h.consignorName = NullToEmpty(q.column(1)).trimmed();
    h.account = ReadBankAccount(q, 2, false);
    return h;
}

QString SignificantDigits(const QString &digits)
{
    // Leading zeros are skipped one by one: "0120" gives "120", "000" gives "".
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}
