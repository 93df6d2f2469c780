#pragma once

#include "store/Currency.h"

#include <QDate>
#include <QString>

class Database;

// Rows the invoice tests build on: delivery lines on given days and ledger months with the
// figures the invoice reads.
namespace InvoiceRows {

// One delivered line of a product on a day: the customer's slip of that day (office 1) is
// added when missing (under number dno), and the line gets the slip's next Eda. Priced at
// unitPrice, at the company's rate, with the line tax the customer's tax rule gives it, and
// flagged for the ledger run.
void deliver(Database &db, int dno, int customer, int monthKey, const QDate &day, const QString &product,
             int quantity, Currency unitPrice = {}, int zeiFlag = 0);

struct LedgerMonth
{
    Currency Zenkaigaku{};
    Currency Gaku{};
    Currency HGaku{};
    Currency Zeigaku{};
    Currency NTotal{};
    Currency Genkin{}; // receipts of kind 1
};
// The ledger header (when missing) and one month row of the customer, office 1, NouCode 0.
void addLedgerMonth(Database &db, int customer, int monthKey, const LedgerMonth &m);

} // namespace InvoiceRows
