#pragma once

#include "billing/InvoiceData.h"
#include "billing/RequestProblem.h"
#include "reports/InvoicePaper.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Context;
struct OperatingSettings;
class PB;
class ReportTarget;

// Printing the monthly invoices onto the office's invoice form: one page per customer, made
// by one run of the report engine, with names and figures only (the form carries the
// captions and rules). The page is 17280 twips wide and as high as the invoice paper
// (system setting 21); every X of the script is moved 720 twips to the left.
//
// Left, two stubs with the year and month, the customer's name (its first 8 characters), the
// district-customer code and the amount billed; right, the invoice proper: heading, the day
// quantities of each product in two bands (days 1-15 above, 16-31 below, each under its
// weekday initial), the product's name, quantity, unit price and amount, and the totals line
// (previous balance, previous payment, carried over, sales, tax, billed).
//
// A qualified invoice (ShowsTaxByRate: a registration number set, or more than one rate in the
// month) also carries the dealer's name and registration number right of the heading, one
// line per rate under the totals line ("10%対象", the amount, "消費税", the tax) and "※" left of
// each reduced-rate product with the legend "※は軽減税率対象" right of the first rate line; all
// of it in the form's free space, so nothing else moves. Any other invoice prints exactly as
// it always has.
//
// The form has five product rows. A month with more products goes on over further pages of
// the same invoice, five products a page under the same heading, each page numbered right of
// the heading ("1/2枚", "続き 2/2枚"); the stubs and the totals line stand on the first page
// only, and a continuation page's totals line says so ("（合計は1枚目）"). No delivery is ever
// left off a printed bill.

inline constexpr int InvoiceRowsPerPage = 5;

// The code text of the form: the district as "00", a hyphen, the customer as "000000".
QString InvoiceCodeText(int district, int customer);

// Lays out the invoice on the engine's target: ResetReport, the script and RunReport, once
// per page. Returns the pages printed (1 for up to five products).
int PrintOneInvoice(PB &engine, const InvoiceData &data, const OperatingSettings &settings, int paperHeight);

// The invoices of one billing month and closing day, printed customer by customer onto one
// target, on the office's form or on plain A4 paper (PlainInvoice.h); both take every figure
// from the same InvoiceData. Keeps its statements and its engine for the whole run; nothing
// of a month is held beyond the customer being printed.
class InvoicePrinter
{
public:
    InvoicePrinter(Context &ctx, ReportTarget &target, int month, int closingDay,
                   InvoiceLayout layout = InvoiceLayout::Form);
    ~InvoicePrinter();

    // The target of the invoices printed from now on (one file per customer).
    void setTarget(ReportTarget &target);

    // Gathers the customer's invoice for the month and prints it. The destination code is
    // always 0 (one invoice per customer). Returns the pages printed.
    int Publish(int atorcode, int aNouCode = 0);

    // Whether the customer gets an invoice this month: it has a ledger (header and the month's
    // row, current office), and it has slip lines of the month in the office or its month row
    // holds returns, other sales, tax or receipts.
    bool Qualifies(int customer);

    const InvoiceData &invoice() const { return m_data; }

private:
    struct Statements;
    struct Plain;
    Context &m_ctx;
    std::unique_ptr<PB> m_engine;
    InvoiceReader m_reader;
    int m_month;
    int m_closingDay;
    int m_paperHeight;
    InvoiceData m_data;
    std::unique_ptr<Statements> m_st;
    std::unique_ptr<Plain> m_plain; // plain paper only: the dealer and the addressees
};

// Which customers of a closing-day group get an invoice. A range whose lower bound is 0 is
// not given: without ranges the customers of class CustomerClass; with a district range those
// of the districts from..to (any class); with a customer range the class's customers with
// codes from..to; with both, the district range's customers through the work table Temp,
// kept when their code lies in the customer range. A range with 0 as upper bound selects
// nothing.
struct InvoiceSelection
{
    int month = 0;        // 1..12
    int closingDay = 0;   // 1..31
    int districtFrom = 0;
    int districtTo = 0;
    int customerFrom = 0;
    int customerTo = 0;
};

// Nothing when the selection can be printed, else the first problem: a month outside 1..12,
// a closing day outside 1..31, a district range or a customer range that is given (its lower
// bound not 0) and runs backwards or below 0 (an upper bound left blank reads as 0).
std::optional<RequestProblem> CheckInvoiceSelection(const InvoiceSelection &selection);

// The selected customers in printing order (district, then collection order; by code for a
// customer range alone). With both ranges the connection's own work table Temp is rewritten
// (OpenWorkTable: nothing is written into the store).
std::vector<int> SelectInvoiceCustomers(Context &ctx, const InvoiceSelection &selection);

struct InvoicePrintResult
{
    int selected = 0;   // customers of the selection
    int printed = 0;    // invoices printed
    int passedOver = 0; // selected customers without an invoice this month
    int pages = 0;      // pages printed (more than printed when a month has over five products)
};

// Prints the selection's invoices onto the target, in selection order; the caller ends the
// document. progress(done, total) follows the customers; the customer callback names each
// printed one. A callback that throws stops the run. A selection CheckInvoiceSelection refuses
// throws std::invalid_argument with its message (nothing printed); store failures throw
// StoreError.
// With `targetFor` each invoice goes onto the target it gives for the customer (one file per
// customer for mail), ended by the caller in `printed`.
struct InvoicePrintProgress
{
    std::function<void(int done, int total)> progress;
    std::function<void(const InvoiceData &printed)> printed;
    std::function<ReportTarget &(int customer)> targetFor;
};
// The paper is `layout`, or without one the office's setting (ReadInvoiceLayout).
InvoicePrintResult PrintInvoices(Context &ctx, const InvoiceSelection &selection, ReportTarget &target,
                                 const InvoicePrintProgress &progress = {},
                                 std::optional<InvoiceLayout> layout = std::nullopt);
