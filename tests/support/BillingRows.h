#pragma once

#include "store/Currency.h"

#include <QDate>
#include <QString>

class Database;

// Small writers and readers of billing rows for tests: customers, products, patterns,
// contract lines, slips, payments and ledger rows, with the fields a test cares about and
// the rest as the screens would leave them.
namespace BillingRows {

struct Customer
{
    int code = 1;
    int closingDay = 20;
    int taxNotice = 1;    // Zeituuchi
    int fractionUnit = 1; // HsuType
    int rounding = 1;     // Hsu
    int priceLevel = 0;   // RCode
    int classCode = 1;    // TbnCode
    int staff = 3;        // TanCode
    QString name = QStringLiteral("山田商店");
};
void addCustomer(Database &db, const Customer &c);

// A product with its list price and the five level prices.
void addProduct(Database &db, const QString &code, const QString &name, Currency teika,
                Currency uri1 = {}, Currency uri2 = {}, Currency uri3 = {}, Currency uri4 = {}, Currency uri5 = {},
                int unit = 1);
void addPattern(Database &db, int code, const QString &kohaiType);
void addContract(Database &db, int customer, int torNo, const QString &product, int pattern,
                 const QString &keiyaku = QStringLiteral(" "), int zeiFlag = 0);
// The placeholder contract row: only TorCode.
void addPlaceholderContract(Database &db, int customer);

// One slip header (office 1 unless given) with Kubun 0.
void addSlip(Database &db, int dno, int customer, const QDate &day, int office = 1, int kubun = 0);
// One slip line, flagged for the ledger run.
void addSlipLine(Database &db, int dno, int eda, int customer, int monthKey, Currency amount, int zeiFlag = 0,
                 Currency lineTax = {}, int kind = 0, int office = 1, int quantity = 1);

// The rate in percent a slip line was taxed at (Dud.Zeiritu); the writers above give every
// line the company's standard rate, as a line made now gets it.
void setLineRate(Database &db, int dno, int eda, Currency rate, int office = 1);
// One delivered slip line of the month's lists: a product on a day at a price, amount
// quantity × price, with its tax and tax flag. Slip numbers come from `dno`; each line is a
// slip of its own (Eda 1) unless eda is given.
struct Delivery
{
    int dno = 1;
    int customer = 1;
    QDate day;
    QString product = QStringLiteral("0000000000001");
    int quantity = 1;
    Currency price{};
    Currency tax{};
    int zeiFlag = 0;
    int office = 1;
    int eda = 1;
    Currency purchasePrice{};   // STanka
    int monthKey = 0;         // Getudo; 0: the day's calendar month (a month-end customer's)
};
void addDelivery(Database &db, const Delivery &d);
// The common case: a line of its own slip.
void addDelivery(Database &db, int dno, int customer, const QDate &day, const QString &product, int quantity,
                 Currency price, Currency tax = {}, int zeiFlag = 0);
// District, route number and staff of a customer.
void setRoute(Database &db, int customer, int district, int route, int staff = 0);
void addPayment(Database &db, int dno, int customer, int monthKey, Currency amount, int kind = 1, int office = 1);
void setOpeningBalance(Database &db, int customer, int monthKey, Currency amount);

// A ledger month row field (NouCode 0), read as currency (Null as 0).
Currency ledger(Database &db, int customer, int monthKey, const QString &field, int office = 1);
// Tto.Zan of the customer's header, or nothing when there is none.
bool hasHeader(Database &db, int customer, int office = 1);
Currency headerBalance(Database &db, int customer, int office = 1);
int count(Database &db, const QString &sql, int param);

Currency yen(long long amount);

} // namespace BillingRows
