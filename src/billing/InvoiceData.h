#pragma once

#include "billing/TaxRules.h"
#include "store/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct Context;
struct OperatingSettings;

// The figures of one customer's invoice for one billing month: the month's deliveries as a
// product-by-day table read from the slip lines, priced at the customer's level and taxed by
// the customer's tax notice kind, and the balances read from the customer ledger. The
// invoice screen shows them and the invoice printing lays them out on paper.

// The days of billing month `month` (1..12) for a closing day: the calendar month for closing
// day 31 (or any day outside 1..30), otherwise the day after the closing day of the month
// before to the closing day of the month. The calendar year is the fiscal year's, one more
// for the months before the fiscal start.
struct BillingPeriod
{
    BillingPeriod() = default;
    BillingPeriod(const OperatingSettings &settings, int month, int closingDay);

    QDate PeriodFrom;
    QDate PeriodTo;

    // The number of days, 28..31 (0 for a period not set).
    int days() const { return PeriodFrom.isValid() ? static_cast<int>(PeriodFrom.daysTo(PeriodTo)) + 1 : 0; }
    // Day index d (0..30) is the date PeriodFrom + d; days() and beyond are not in the period.
    QDate date(int d) const { return PeriodFrom.addDays(d); }
    bool contains(int d) const { return d >= 0 && d < days(); }
};

// The most days a billing period has, and the day quantity of a day after the period's end.
inline constexpr int InvoiceDays = 31;
inline constexpr int64_t NoInvoiceDay = -9999;

// One product (tax flag and rate) of the month.
struct InvoiceRow
{
    QString productCode;      // stored form (ProductCodeKey)
    QString productName;      // Hin.Namae, "NoMatch" for a product that is gone
    int taxFlag = 0;          // ZeiFlag: 0 taxed, 1 not
    Currency taxRate;         // the rate in percent the row's slip lines were taxed at
    bool reducedRate = false; // taxed at a rate below the company's standard rate (marked ※)
    int unit = 0;             // Hin.TniCode
    std::array<int64_t, InvoiceDays> days{}; // quantity of day d; NoInvoiceDay after the period
    int64_t quantityTotal = 0;
    Currency unitPrice;       // the price of the customer's level
    Currency amount;          // quantityTotal × unitPrice
    Currency rowTax;          // per-line tax notice only: the sum of the day taxes
};

struct InvoiceData
{
    int customer = 0;
    bool customerFound = false;
    QString customerName;     // "該当得意先無" when the customer does not exist
    int district = 0;         // Tor.CkuCode
    int priceLevel = 0;       // RCode
    int taxNotice = 0;        // Zeituuchi
    int fractionUnit = 0;     // HsuType
    int rounding = 0;         // Hsu
    int month = 0;            // the billing month (the lines' Getudo)
    int openingMonth = 0;     // SyokiZan.Getudo, 0 when none
    BillingPeriod period;
    QString issuerName;         // the dealer: Com.Kaisya
    QString registrationNumber; // the dealer's invoice registration number (Com.TorokuNo), "" when none

    // Every product of the month, in product code order. The office's invoice form has five
    // rows; a month with more products keeps them all (the screen pages through them, the
    // printed invoice continues on a further page), so no delivery is ever left off a bill.
    std::vector<InvoiceRow> rows;

    Currency previousBalance; // 前回残高
    Currency previousPayment; // 前回分入金
    Currency carriedOver;     // previousBalance - previousPayment
    Currency sales;           // sum of the row amounts
    int64_t tax = 0;          // whole yen
    Currency billed;          // carriedOver + sales + tax
    // The taxed amounts and the tax of each rate, highest rate first (empty without taxed rows).
    std::vector<RateTotal> rateTotals;

    bool hasSlipLines() const { return !rows.empty(); }
};

// Whether the invoice shows the dealer's registration number, the amount and tax of each
// rate and the reduced-rate marks: with a registration number set, or with more than one
// rate in the month. Otherwise it looks exactly as an invoice always has.
bool ShowsTaxByRate(const InvoiceData &data);
// The caption of a rate's amounts on the invoice: "10%対象", "8%対象".
QString RateCaption(Currency rate);
// The legend of the reduced-rate mark.
inline constexpr char16_t ReducedRateMark[] = u"※";
inline constexpr char16_t ReducedRateLegend[] = u"※は軽減税率対象";

// Reads invoice figures with its statements prepared once, for printing many customers.
// Store failures throw StoreError.
class InvoiceReader
{
public:
    explicit InvoiceReader(Context &ctx);
    ~InvoiceReader();
    InvoiceReader(const InvoiceReader &) = delete;
    InvoiceReader &operator=(const InvoiceReader &) = delete;

    // Fills `data` for the customer and billing month: the customer's price and tax settings,
    // one row per product, tax flag and rate of the slip lines dated in the period (one GROUP BY
    // query, pivoted here), the unit prices and taxes, and the previous balance and payment
    // from the ledger of the current office (month key 0 at the fiscal start, the month's own
    // brought-forward balance in the opening month, otherwise the month before), and the
    // dealer's name and registration number as the company record holds them. Returns true
    // when the customer has no slip lines in the period and the amount billed is 0.
    bool Gather(InvoiceData &data, int customer, int month, int closingDay);

    // The customer's opening month (SyokiZan.Getudo), 0 when none.
    int openingMonth(int customer);

private:
    struct Statements;
    Context &m_ctx;
    std::unique_ptr<Statements> m_st;
};

// One call on its own (the invoice screen): as InvoiceReader::Gather.
bool GatherInvoiceData(Context &ctx, InvoiceData &data, int customer, int month, int closingDay);

// Recomputes the amounts, the row taxes, the invoice tax, the sales, the amount carried over
// and the amount billed from the rows' day quantities and unit prices, each row at its own
// rate: per-line notice (2) taxes each taxed row day by day, per-invoice notice (1) taxes the
// sum of the taxed rows of each rate once (RateTotals), any other kind is not taxed. The
// quantity totals and the totals per rate are recomputed too.
void RecalcInvoice(InvoiceData &data, const OperatingSettings &settings);

// What the invoice screen shows above the grid for a customer.
struct InvoiceCustomerHeader
{
    bool found = false;
    int closingDay = 0;      // Tor.Sime
    int staff = 0;           // Tor.TanCode
    QString districtName;    // of Tor.CkuCode, "" when the district does not exist
    QString telephone;       // Tor.Tel
    QString collectionKind;  // Tor.Shicode as its PaymentKindCaption ("" for another kind)
};
InvoiceCustomerHeader ReadInvoiceCustomerHeader(Context &ctx, int customer);
