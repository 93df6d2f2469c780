#pragma once

#include "billing/DebitFile.h"
#include "store/Value.h"

#include <QString>
#include <vector>

class Database;

// The direct-debit accounts as the store keeps them: the customers' (Tor.Fk*) and the
// dealer's consignor settings and collecting account (Com.Fk*).

// A customer paying by direct debit, with its account as stored.
struct DebitCustomer
{
    int code = 0;
    QString name;
    int staff = 0;         // TanCode
    int closingDay = 0;    // Sime
    int collection = 0;    // Shicode
    BankAccount account;   // customerNumber: FkKokyaku, "" when blank

    // The customer's number at the bank: FkKokyaku, or the customer code when it is blank.
    QString bankNumber() const;
};

// The collection method of a direct-debit customer (振込).
inline constexpr int DebitCollection = 3;

// The customers of the class with collection method 振込, of one closing day (0: every
// closing day), in code order.
std::vector<DebitCustomer> ReadDebitCustomers(Database &db, int customerClass, int closingDay);

// The customers a condition on Tor selects ("WHERE ...", its values bound; empty: all), in
// the order `orderBy` names, with their accounts as stored.
std::vector<DebitCustomer> ReadCustomerAccounts(Database &db, const QString &where, const std::vector<Value> &values,
                                                const QString &orderBy);

// Every customer of the store (any class and collection method), for matching the numbers of
// a result file.
std::vector<DebitCustomer> ReadAllDebitAccounts(Database &db);

// The consignor code and name and the collecting account of the company (Com.Fk*); the debit
// date is left 0.
DebitHeader ReadDebitConsignor(Database &db);

// The customer number as the banks compare it: without leading zeros ("" for 0).
QString SignificantDigits(const QString &digits);
