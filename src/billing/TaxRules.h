#pragma once

#include "store/Currency.h"
#include "store/Value.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
struct Context;
struct OperatingSettings;

// The amount and tax rules every bill of the office is computed by: slips, the customer
// ledger, invoices and the sales lists all call these, so that they agree to the yen.
// All prices and amounts are without tax.

// Tax notice kinds (Tor.Zeituuchi / Com.Zeituuchi).
enum TaxNoticeKind : int { TaxPerInvoice = 1, TaxPerLine = 2, TaxExempt = 3 };

// Consumption tax on an amount at a rate in percent (5 means 5 %).
// HsuType is the rounding unit (1 below one yen, 2 ten yen, 3 a hundred, 4 a thousand; any
// other value: one yen), Hsu the rounding kind (1 cut off, 2 halves away from zero, 3 raised
// away from zero; any other value keeps the four decimals of the raw tax).
// Every intermediate value is kept to four places, a half going to the even neighbour.
Currency TaxOnAmount(Currency amount, int HsuType, int Hsu, Currency taxRate);
// The same at the company's rate (OperatingSettings::TaxRate).
Currency TaxOnAmount(const OperatingSettings &settings, Currency amount, int HsuType, int Hsu);

// Tax rate classes of a product (Hin.Keigen).
enum TaxRateClass : int { StandardRateClass = 0, ReducedRateClass = 1 };

// The company's rates in percent as a line is made now: the standard rate of the operating
// settings (Com.Zeiritu as read at start-up) and the reduced rate of the company record
// (Com.KeigenZeiritu; the standard rate when the record has none).
struct TaxRates
{
    Currency standard;
    Currency reduced;

    // The rate of a product's class: the reduced rate for class 1, else the standard rate.
    Currency ofClass(int rateClass) const { return rateClass == ReducedRateClass ? reduced : standard; }
};
// Store failures throw StoreError.
TaxRates CurrentTaxRates(Context &ctx);


// One rate of an invoice: the taxed amounts at that rate and their tax.
struct RateTotal
{
    Currency rate;   // percent
    Currency amount; // the sum of the taxed amounts at this rate
    Currency tax;    // the tax of this rate (see RateTotals::tax)
};

// The taxed amounts of one customer's month gathered per rate: the one rule by which the
// ledger, the invoice screen, the printed invoice and the lists tax a month, so that they
// agree to the yen. A single-rate month gives exactly the tax of the sum at that rate.
class RateTotals
{
public:
    // Adds a taxed amount at a rate, with the tax the line carries (per-line notice).
    void add(Currency rate, Currency amount, Currency lineTax = Currency());

    // The month's tax by the tax notice kind, each rate's share kept in rates():
    // per invoice (1) TaxOnAmount of each rate's sum, one rounding per rate, summed over the
    // rates (a rate whose sum is 0 carries 0); per line (2) the sum of the lines' taxes;
    // exempt (3) or any other kind 0.
    Currency tax(int notice, int HsuType, int Hsu);

    // The rates in descending order (10 % before 8 %).
    const std::vector<RateTotal> &rates() const { return m_rates; }
    bool mixed() const { return m_rates.size() > 1; }

private:
    std::vector<RateTotal> m_rates;
    std::vector<Currency> m_lineTaxes; // parallel to m_rates
};

// How one customer's month is taxed: the customer's notice kind and rounding, and whether the
// dealer is registered for qualified invoices. The ledger posting, the invoice and the sales
// list tax a customer's month by this one rule, so that they agree to the yen.
struct CustomerTaxRule
{
    int notice = 0;                // Zeituuchi
    int HsuType = 0;               // rounding unit
    int Hsu = 0;                   // rounding kind
    bool registeredDealer = false; // the company has a registration number (DealerRegistered)

    // The tax a slip line carries when it is made: TaxOnAmount of its amount at its rate for a
    // taxed line (ZeiFlag 0) of a per-line customer (2); 0 otherwise.
    Currency lineTax(int taxFlag, Currency amount, Currency rate) const;

    // The month's tax from its taxed amounts gathered per rate (each with its lines' taxes).
    // A registered dealer issues qualified invoices: the tax is worked out once per rate per
    // invoice (the per-invoice rule) whatever the customer's notice kind, an exempt customer
    // staying untaxed; the lines of a per-line customer keep their own taxes, which its
    // screens show line by line. An unregistered dealer taxes by the notice kind
    // (RateTotals::tax).
    Currency monthTax(RateTotals &totals) const;
};

// Whether the dealer is registered for qualified invoices: the company record holds a
// registration number (Com.TorokuNo not blank). Store failures throw StoreError.
bool DealerRegistered(Database &db);

// The unit price of a new slip line, decided once when the line is made (by the slip
// generation and by the invoice screen's day entry alike): the product's price at the
// customer's price level (0 teika, 1..5 Uri1..Uri5, `levelPrices` in that order) in whole yen
// (WholeYenUnitPrice). Nothing for a level outside 0..5.
std::optional<Currency> SlipUnitPrice(const std::array<Currency, 6> &levelPrices, int priceLevel);
// The same for a product of the master; nothing for a product that does not exist.
std::optional<Currency> SlipUnitPrice(Database &db, const QString &productCode, int priceLevel);

// A line's selling amount UGaku = Suu × UTanka, exact.
Currency LineAmount(int64_t Suu, Currency UTanka);

// A unit price brought to whole yen for a generated slip line: the nearest whole yen, an
// exact half going to the even neighbour (128.5 -> 128, 129.5 -> 130).
Currency WholeYenUnitPrice(Currency price);
