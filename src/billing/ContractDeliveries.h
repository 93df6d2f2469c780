#pragma once

#include "billing/TaxRules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DeliveryRule;
class Statement;
struct Context;

// The customers' standing delivery contracts as the day rule takes them: each contract line
// read and understood once (its period, pattern, product, price at the customer's price
// level and tax) and added to a DeliveryRule as one row per weekday it delivers on. Slip
// generation and the morning's lists read the contracts through this one reader, so that a
// day's sheet shows exactly what the month's slips bill.
class ContractDeliveries
{
public:
    // A customer the statement selected, in code order.
    struct Customer
    {
        int code = 0;
        QString name;
        bool passedOver = false; // the statement's pass-over column was set, or no contract line
    };

    // The contract lines of the customers `where` selects (a condition on Tor, its values bound
    // after those of `passOver`), customer by customer in code order and within a customer the
    // placeholder row first, then by line number. `passOver` is a condition on Tor that holds
    // for a customer whose lines are to be left out (generation: lines already in the month);
    // "1 = 0" takes every customer.
    static QString Sql(const QString &passOver, const QString &where);

    explicit ContractDeliveries(Context &ctx);

    // Reads the rows of a statement made from Sql() (stepped here from its start) into the rule,
    // then flushes the rule. `customer` is told each customer as it is read, `done` the count of
    // customers read so far; either may be empty.
    void read(Statement &contracts, DeliveryRule &rule, const std::function<void(int code, const QString &name)> &customer = {},
              const std::function<void(int done)> &done = {});

    // The rates of the product classes the lines are taxed at, for the rule's extra deliveries.
    const TaxRates &rates() const { return m_rates; }
    const std::vector<Customer> &customers() const { return m_customers; }
    // Contract lines left out because their product does not exist.
    int linesWithoutProduct() const { return m_linesWithoutProduct; }
    // One line per contract line without product or without price for its level.
    const QStringList &warnings() const { return m_warnings; }

private:
    bool readCustomer(Statement &q, DeliveryRule &rule, const std::function<void(int, const QString &)> &customer);
    void addLine(const Statement &q, int customer, int staff, int torNo, int priceLevel, const CustomerTaxRule &taxRule,
                 DeliveryRule &rule);

    TaxRates m_rates; // the rates of the product classes
    std::vector<Customer> m_customers;
    int m_linesWithoutProduct = 0;
    QStringList m_warnings;
};
