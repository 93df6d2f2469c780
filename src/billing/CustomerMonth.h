#pragma once

#include "framework/Calendar.h"
#include "store/Currency.h"
#include "store/Statement.h"
#include "store/Value.h"

#include <map>
#include <vector>

class Database;
struct OperatingSettings;

// One month of a customer's ledger, the one shape in which the ledger posting, the billing
// ledger screen, the invoice and the automatic payment take a customer's balance:
//
//   billed  = brought forward + sales + tax   (what the month's invoice asks for)
//   closing = billed - receipts               (what is still owed; the next month's
//                                               brought-forward balance)
//
// Receipts booked in a month are the payments against that month's invoice.
struct CustomerMonth
{
    Currency Zenkaigaku; // 前月残高: brought forward into the month
    Currency Gaku;       // 当月売上: the month's sales of every line kind (the ledger's KTotal)
    Currency Zeigaku;    // 消費税
    Currency NTotal;     // 当月入金: the month's receipts of every payment kind
    int monthKey = 0;    // Getudo 0..12

    // The month before it in the fiscal chain, whose closing balance it brings forward
    // (PreviousMonthKey: 0 before the fiscal start month).
    int previousMonthKey(const OperatingSettings &settings) const { return PreviousMonthKey(monthKey, settings); }

    // Sales and tax: the month's own charges (売上合計).
    Currency charges() const { return Gaku + Zeigaku; }
    // The month's invoice: brought forward + sales + tax.
    Currency billed() const { return Zenkaigaku + charges(); }
    // What is left owing after the month's receipts, carried into the next month.
    Currency closing() const { return billed() - NTotal; }
};

// Reads customers' months from the ledger with its statement prepared once (a run over many
// customers). A month is the sum of the month rows of one customer, destination 0, office and
// month key; a month without rows is all 0. Store failures throw StoreError.
class CustomerMonthReader
{
public:
    explicit CustomerMonthReader(Database &db);
    CustomerMonth read(int customer, int office, int monthKey);

private:
    Statement m_month;
};

// One month on its own.
CustomerMonth ReadCustomerMonth(Database &db, int customer, int office, int monthKey);

// The month of many customers with one statement: `customers` is a SELECT of customer codes
// whose placeholders take `customerValues`. A customer without rows is not in the map (its
// month is all 0).
std::map<int, CustomerMonth> ReadCustomerMonths(Database &db, int office, int monthKey, const QString &customers,
                                                const std::vector<Value> &customerValues);
