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

// The figures of one customer's invoice for one billing month: the month's slip lines (those
// of the month key, as the ledger posts them) as a product-by-day table with the prices,
// amounts and line taxes they were stored with, the month's tax by the customer's tax rule
// (CustomerTaxRule), and the previous invoice's balance and payment from the customer ledger
// (CustomerMonth). The invoice screen shows them and the invoice printing lays them out on
// paper; the amount billed is the ledger's brought forward + sales + tax of the month.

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

// One product of the month at one tax flag, rate and unit price: its slip lines.
struct InvoiceRow
{
    QString productCode;      // stored form (ProductCodeKey)
    QString productName;      // Hin.Namae, "NoMatch" for a product that is gone
    int taxFlag = 0;          // ZeiFlag: 0 taxed, 1 not
    Currency taxRate;         // the rate in percent the row's slip lines were taxed at
    bool reducedRate = false; // taxed at a rate below the company's standard rate (marked ※)
    int unit = 0;             // Hin.TniCode
    std::array<int64_t, InvoiceDays> days{}; // quantity of day d; NoInvoiceDay after the period
    int64_t quantityTotal = 0; // every line of the row, also one dated outside the period
    Currency unitPrice;       // the lines' UTanka
    Currency amount;          // the sum of the lines' UGaku: quantityTotal × unitPrice
    Currency rowTax;          // per-line tax notice only: the sum of the lines' Zeigaku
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
    int closingDay = 0;       // the closing day the period was laid out for
    int openingMonth = 0;     // SyokiZan.Getudo of a non-zero opening balance, 0 when none
    BillingPeriod period;
    QString issuerName;         // the dealer: Com.Kaisya
    QString registrationNumber; // the dealer's invoice registration number (Com.TorokuNo), "" when none

    // Every product of the month, in product code order. The office's invoice form has five
    // rows; a month with more products keeps them all (the screen pages through them, the
    // printed invoice continues on a further page), so no delivery is ever left off a bill.
    std::vector<InvoiceRow> rows;

    Currency previousBalance; // 前回残高: the previous month's billed amount
    Currency previousPayment; // 前回分入金: the previous month's receipts
    Currency carriedOver;     // previousBalance - previousPayment
    Currency sales;           // sum of the row amounts
    int64_t tax = 0;          // whole yen
    Currency billed;          // carriedOver + sales + tax
    // The taxed amounts and the tax of each rate, highest rate first (empty without taxed rows).
    std::vector<RateTotal> rateTotals;

    bool hasSlipLines() const { return !rows.empty(); }
    // The month's tax rule: the customer's notice kind and rounding, and the dealer's
    // registration.
    CustomerTaxRule taxRule() const { return {taxNotice, fractionUnit, rounding, !registrationNumber.isEmpty()}; }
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
    // one row per product, tax flag, rate and unit price of the slip lines of the month key
    // (one GROUP BY query, pivoted here into the days of the closing day's period), the
    // previous balance and payment from the ledger of the current office (the month before in
    // the fiscal chain, month key 0 at the fiscal start; in the month of the customer's opening
    // balance its own brought-forward balance and no payment), and the dealer's name and registration
    // number as the company record holds them. Returns true when the customer has no slip
    // lines in the month and the amount billed is 0.
    bool Gather(InvoiceData &data, int customer, int month, int closingDay);

    // The month the customer's opening balance is entered for (SyokiZan.Getudo), 0 when none
    // or when the balance is 0.
    int openingMonth(int customer);

private:
    struct Statements;
    Context &m_ctx;
    std::unique_ptr<Statements> m_st;
};

// One call on its own (the invoice screen): as InvoiceReader::Gather.
bool GatherInvoiceData(Context &ctx, InvoiceData &data, int customer, int month, int closingDay);

// Recomputes the invoice's totals from its rows as read: the sales, the amount and tax of each
// rate, the month's tax by the customer's tax rule (InvoiceData::taxRule), the amount carried
// over and the amount billed; and which rows bear the reduced-rate mark.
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
