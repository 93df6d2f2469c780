/*
 * Computes tax, unit prices and line amounts in fixed-point Currency, so that every bill rounds
 * the same way. TaxOnAmount is the one rounding routine. The other tax code reaches it either per
 * line (CustomerTaxRule::lineTax) or per rate at month end (RateTotals::tax through
 * CustomerTaxRule::monthTax). RateTotals keeps its rates and its per-line tax sums in two parallel
 * vectors in descending rate order, which add must keep aligned.
 */
#include "billing/TaxRules.h"

#include "framework/Context.h"
#include "framework/OperatingSettings.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

namespace {

// The divisor that brings the raw tax to the rounding unit (HsuType 2, 3, 4); 1 otherwise.
int64_t unitDivisor(int HsuType)
{
    switch (HsuType) {
    case 2: return 10;
    case 3: return 100;
    case 4: return 1000;
    default: return 1;
    }
}

} // namespace

Currency TaxOnAmount(Currency amount, int HsuType, int Hsu, Currency taxRate)
{
    // Raw tax: the currency product, then divided by 100, each kept to four places.
    const Currency product = amount.multipliedBy(taxRate);
    // Example: 1234 yen at 10 gives a product of 12340 and a raw tax of 123.4; with unit 1 and Hsu
    // 1 this is cut to 123.
    const Currency raw = Currency::fromRaw(divideHalfEven(product.raw(), 100));

    const int64_t unit = unitDivisor(HsuType);
    // Dividing by the unit first makes the rounding act on tens, hundreds or thousands: raw 123.4
    // with HsuType 2 becomes 12.34, is cut to 12, and the final multiply gives 120.
    const Currency scaled = Currency::fromRaw(divideHalfEven(raw.raw(), unit));

    const int64_t v = scaled.raw();
    const int64_t whole = v / Currency::Scale; // towards zero
    const bool hasFraction = v % Currency::Scale != 0;
    Currency rounded;
    switch (Hsu) {
    case 1:
        rounded = Currency::fromYen(whole);
        break;
    case 2: {
        const int64_t half = Currency::Scale / 2;
        // Moving half a yen away from zero before the truncating division rounds halves away from
        // zero: 12.5 gives 13, and -12.5 gives -13.
        const int64_t shifted = v > 0 ? v + half : v - half;
        rounded = Currency::fromYen(shifted / Currency::Scale);
        break;
    }
    case 3:
        // Any fraction raises the magnitude by one whole, so 12.01 gives 13 and -12.01 gives -13.
        rounded = Currency::fromYen(hasFraction ? (v > 0 ? whole + 1 : whole - 1) : whole);
        break;
    default:
        rounded = scaled;
        break;
    }
    return rounded * unit;
}

Currency TaxOnAmount(const OperatingSettings &settings, Currency amount, int HsuType, int Hsu)
{
    return TaxOnAmount(amount, HsuType, Hsu, settings.TaxRate);
}

TaxRates CurrentTaxRates(Context &ctx)
{
    TaxRates rates;
    rates.standard = ctx.settings.TaxRate;
    const Value reduced = ctx.YearDatabase.scalar(QStringLiteral("SELECT KeigenZeiritu FROM Com"));
    // A NULL reduced rate in Com falls back to the standard rate, so reduced-class products are
    // then taxed like standard ones.
    rates.reduced = reduced.isNull() ? rates.standard : reduced.toCurrency();
    return rates;
}

Currency CustomerTaxRule::lineTax(int taxFlag, Currency amount, Currency rate) const
{
    // Only a taxed line (flag 0) of a per-line customer carries its own tax; every other line
    // carries 0 and is taxed, if at all, in monthTax.
    if (taxFlag != 0 || notice != TaxPerLine)
        return Currency();
    return TaxOnAmount(amount, HsuType, Hsu, rate);
}

Currency CustomerTaxRule::monthTax(RateTotals &totals) const
{
    // A registered dealer with notice 1 or 2 is taxed per invoice; notice 3 or any other kind
    // passes through unchanged, so an exempt customer stays untaxed.
    const bool qualified = registeredDealer && (notice == TaxPerInvoice || notice == TaxPerLine);
    return totals.tax(qualified ? TaxPerInvoice : notice, HsuType, Hsu);
}

bool DealerRegistered(Database &db)
{
    return !NullToEmpty(db.scalar(QStringLiteral("SELECT TorokuNo FROM Com"))).trimmed().isEmpty();
}

std::optional<Currency> SlipUnitPrice(const std::array<Currency, 6> &levelPrices, int priceLevel)
{
    // A level outside 0..5 returns nothing rather than indexing the array.
    if (priceLevel < 0 || priceLevel > 5)
        return std::nullopt;
    return WholeYenUnitPrice(levelPrices[static_cast<size_t>(priceLevel)]);
}

std::optional<Currency> SlipUnitPrice(Database &db, const QString &productCode, int priceLevel)
{
    Statement q(db, QStringLiteral("SELECT Teika, Uri1, Uri2, Uri3, Uri4, Uri5 FROM Hin WHERE Code = ?"));
    q.bind(1, productCode);
    // A code with no Hin row gives nothing, which callers can tell apart from a price of 0.
    if (!q.step())
        return std::nullopt;
    std::array<Currency, 6> prices;
    for (int i = 0; i < 6; ++i)
        prices[static_cast<size_t>(i)] = q.column(i).toCurrency();
    return SlipUnitPrice(prices, priceLevel);
}

void RateTotals::add(Currency rate, Currency amount, Currency lineTax)
{
    auto it = m_rates.begin();
    // The scan stops at the first rate not above the new one, which keeps the order descending:
    // adding 8 to [10] appends after 10, while adding 10 again lands on the existing entry.
    while (it != m_rates.end() && rate < it->rate)
        ++it;
    const size_t i = static_cast<size_t>(it - m_rates.begin());
    if (it == m_rates.end() || it->rate != rate) {
        m_rates.insert(it, RateTotal{rate, Currency(), Currency()});
        // The line-tax slot is inserted at the same index, so both vectors stay parallel.
        m_lineTaxes.insert(m_lineTaxes.begin() + static_cast<std::ptrdiff_t>(i), Currency());
    }
    m_rates[i].amount += amount;
    m_lineTaxes[i] += lineTax;
}

Currency RateTotals::tax(int notice, int HsuType, int Hsu)
{
    Currency total;
    for (size_t i = 0; i < m_rates.size(); ++i) {
        RateTotal &r = m_rates[i];
        if (notice == TaxPerInvoice)
            r.tax = r.amount.isZero() ? Currency() : TaxOnAmount(r.amount, HsuType, Hsu, r.rate);
        else if (notice == TaxPerLine)
            r.tax = m_lineTaxes[i];
        else
            r.tax = Currency();
        total += r.tax;
    }
    return total;
}

Currency LineAmount(int64_t Suu, Currency UTanka)
{
    return UTanka * Suu;
}

Currency WholeYenUnitPrice(Currency price)
{
    return Currency::fromYen(price.toWholeYen());
}
