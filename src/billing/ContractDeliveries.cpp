/*
 * Turns customers' contract lines into weekly deliveries for a DeliveryRule. Sql builds one
 * statement joining each customer to its contract lines, their patterns and their products,
 * ordered so that each customer's rows are adjacent and sorted by line number. read steps the
 * statement once and hands it to readCustomer, which consumes one customer's rows and leaves the
 * statement on the next customer's first row. Each valid line becomes one delivery per weekday
 * that has a quantity, priced and taxed with the rates read at construction. Problems go to
 * m_warnings, every customer goes to m_customers, and flush ends the rule's input.
 */
#include "billing/ContractDeliveries.h"

#include "billing/DeliveryRule.h"
#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "masters/ContractPeriod.h"
#include "masters/DeliveryPatterns.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

#include <array>

QString ContractDeliveries::Sql(const QString &passOver, const QString &where)
{
    // passOver is an SQL condition that becomes column 7 (1 or 0), and where filters the rows; the
    // LEFT JOINs keep a customer without contract lines as one row with empty line columns, which
    // the ORDER BY places first.
    return QStringLiteral("SELECT Tor.Code, Tor.Namae, Tor.RCode, Tor.Zeituuchi, Tor.HsuType, Tor.Hsu, Tor.TanCode, "
                          "CASE WHEN ")
           + passOver
           + QStringLiteral(" THEN 1 ELSE 0 END, "
                            "PatTor.TorNo, PatTor.HinCode, PatTor.Keiyaku, PatTor.ZeiFlag, Pat.KohaiType, Hin.Code, "
                            "Hin.Namae, Hin.TniCode, Hin.Teika, Hin.Uri1, Hin.Uri2, Hin.Uri3, Hin.Uri4, Hin.Uri5, "
                            "Hin.Keigen "
                            "FROM ((Tor LEFT JOIN PatTor ON PatTor.TorCode = Tor.Code) "
                            "LEFT JOIN Pat ON Pat.Code = PatTor.PatCode) LEFT JOIN Hin ON Hin.Code = PatTor.HinCode "
                            "WHERE ")
           + where
           + QStringLiteral(" ORDER BY Tor.Code, CASE WHEN PatTor.TorNo IS NULL THEN 0 ELSE 1 END, PatTor.TorNo");
}

// The tax rates are read once here and used for every line this object prices.
ContractDeliveries::ContractDeliveries(Context &ctx) : m_rates(CurrentTaxRates(ctx)) {}

void ContractDeliveries::read(Statement &contracts, DeliveryRule &rule,
                              const std::function<void(int, const QString &)> &customer,
                              const std::function<void(int)> &done)
{
    int count = 0;
    // The first step puts the statement on a customer's first row, as readCustomer expects; an
    // empty result skips the loop but still flushes the rule.
    bool more = contracts.step();
    while (more) {
        more = readCustomer(contracts, rule, customer);
        // done receives a running count, 1 after the first customer, each time one customer's rows
        // have been consumed.
        if (done)
            done(++count);
    }
    rule.flush();
}

// One customer's rows of the contract statement; returns whether another customer follows.
bool ContractDeliveries::readCustomer(Statement &q, DeliveryRule &rule,
                                      const std::function<void(int, const QString &)> &customer)
{
    Customer c;
    c.code = q.column(0).toInt();
    c.name = NullToEmpty(q.column(1));
    const int priceLevel = q.column(2).toInt();
    const CustomerTaxRule taxRule{q.column(3).toInt(), q.column(4).toInt(), q.column(5).toInt(), false};
    const int staff = q.column(6).toInt();
    if (customer)
        customer(c.code, c.name);
    // Passed over by the caller's rule, or only the placeholder row (or no row at all).
    c.passedOver = q.column(7).toInt() != 0 || !HasText(q.column(9));
    std::array<bool, 5> filled{};
    bool more = true;
    // The loop ends on the first row of another customer code or at the end of the statement, and
    // the return value reports which of the two happened.
    for (; more && q.column(0).toInt() == c.code; more = q.step()) {
        if (c.passedOver)
            continue;
        const int torNo = q.column(8).toInt();
        const Value kohaiType = q.column(12);
        if (torNo < 1 || torNo > 5 || kohaiType.isNull())
            continue; // not a screen line, or its pattern does not exist
        // Duplicate rows of a line number use the first; a row skipped for a missing product does
        // not mark its number, so a later row with that number can still fill it.
        if (filled[static_cast<size_t>(torNo - 1)])
            continue; // the first row of a line number counts
        const QString productCode = NullToEmpty(q.column(9));
        if (q.column(13).isNull()) {
            m_warnings << QStringLiteral("customer %1 line %2: product %3 does not exist; the line delivers nothing")
                              .arg(c.code).arg(torNo).arg(productCode.trimmed());
            ++m_linesWithoutProduct;
            continue;
        }
        filled[static_cast<size_t>(torNo - 1)] = true;
        addLine(q, c.code, staff, torNo, priceLevel, taxRule, rule);
    }
    m_customers.push_back(c);
    return more;
}

// A contract line's deliveries by weekday, priced and taxed as its slip lines will be.
void ContractDeliveries::addLine(const Statement &q, int customer, int staff, int torNo, int priceLevel,
                                 const CustomerTaxRule &taxRule, DeliveryRule &rule)
{
    DeliveryRule::WeeklyDelivery d;
    d.customer = customer;
    d.staff = staff;
    d.lineNo = torNo;
    d.taxFlag = q.column(11).toInt();
    d.taxRate = m_rates.ofClass(q.column(22).toInt());

    const ContractPeriod::DeliveryDays days = ContractPeriod::StoredDays(NullToEmpty(q.column(10)));
    d.first = days.first;
    d.last = days.last;

    d.product = NullToEmpty(q.column(13));
    d.storedCode = ProductCodeKey(d.product);
    d.storedName = EmptyToSpace(NullToEmpty(q.column(14)));
    d.unit = q.column(15).toInt();
    std::array<Currency, 6> levelPrices;
    // Columns 16..21 are Teika and Uri1..Uri5, price levels 0..5; SlipUnitPrice picks the
    // customer's level and returns nothing when that level has no price.
    for (int level = 0; level < 6; ++level)
        levelPrices[static_cast<size_t>(level)] = q.column(16 + level).toCurrency();
    if (const std::optional<Currency> price = SlipUnitPrice(levelPrices, priceLevel)) {
        d.unitPrice = *price;
    } else {
        // An unpriced line still delivers, with the default unit price, and is marked for the
        // rule.
        d.unpriced = true;
        m_warnings << QStringLiteral("customer %1 line %2: price level %3 has no price; the line is priced 0")
                          .arg(customer).arg(torNo).arg(priceLevel);
    }

    const DeliveryPatterns::WeekQuantities weekly = DeliveryPatterns::Quantities(NullToEmpty(q.column(12)));
    // d is reused across weekdays, so only quantity, weekday, amount and tax change; a pattern
    // with quantity 2 on one weekday and 0 on the others adds one delivery.
    for (int weekday = 0; weekday < 7; ++weekday) {
        d.quantity = weekly[static_cast<size_t>(weekday)];
        if (d.quantity == 0)
            continue;
        d.weekday = weekday;
        d.amount = LineAmount(d.quantity, d.unitPrice);
        d.tax = taxRule.lineTax(d.taxFlag, d.amount, d.taxRate);
        rule.add(d);
    }
}
