#pragma once

#include "billing/CustomerMonth.h"
#include "billing/LedgerAmounts.h"
#include "billing/TaxRules.h"

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Statement;
struct Context;

// The customer ledger: one header (Tto) and thirteen month rows (TtoD, month keys 0..12) per
// customer and sales office, destination always 0. A posting adds amounts to one month,
// creates the header and the month rows on first use, recomputes the month's tax from the
// slips when asked, and carries the balances along the fiscal year into Tto.Zan.
//
// One CustomerLedger keeps its prepared statements for many postings (the ledger run makes
// one per run). It writes inside whatever transaction the caller holds; a store failure
// throws StoreError and leaves the caller's transaction to roll back.
class CustomerLedger
{
public:
    explicit CustomerLedger(Context &ctx);
    ~CustomerLedger();
    CustomerLedger(const CustomerLedger &) = delete;
    CustomerLedger &operator=(const CustomerLedger &) = delete;

    // Adds the amounts to (customer, monthKey, office) and brings the ledger up to date.
    // paymentKind picks the receipt field (2..6; any other value: Genkin) that receives the
    // opening payments of month rows created by this posting. slipTaxFlag 0 (taxable slip
    // lines) replaces the month's tax by the tax recomputed from the customer's slips of the
    // month and office; any other value adds amounts.Zeigaku. monthKey must be 0..12
    // (std::out_of_range otherwise; nothing is written then).
    void PostCustomerMonth(int customer, int paymentKind, const LedgerAmounts &amounts, int monthKey, int office,
                           int slipTaxFlag);

    // The month row fields in stored order.
    enum Field { Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, KTotal, Genkin, Kogite, Furikomi, Tegata,
                 Sousai, Chousei, NTotal, Point, FieldCount };

    // One month row as read: a field that is Null in the store reads as 0 and stays Null
    // when written back unless it was set.
    struct MonthRow
    {
        bool exists = false;  // present in the store (or added by this posting)
        bool stored = false;  // present in the store before this posting
        bool dirty = false;
        std::array<Currency, FieldCount> values{};
        uint32_t setFields = 0; // bit per field: not Null

        Currency get(Field f) const { return values[f]; }
        void set(Field f, Currency v);
        // The row as a customer's month (sales are KTotal).
        CustomerMonth month(int monthKey) const
        {
            return {values[Zenkaigaku], values[KTotal], values[Zeigaku], values[NTotal], monthKey};
        }
        // Zenkaigaku + KTotal + Zeigaku - NTotal.
        Currency closing() const { return month(0).closing(); }
    };
    using MonthRows = std::array<MonthRow, 13>;

    struct Header
    {
        bool exists = false;
        Currency Zan;
    };

    // The balance chain of one customer: the opening balance from SyokiZan (or the month-0
    // row's closing balance) brought into the chain's first month, each month's closing
    // balance into the next month's Zenkaigaku up to FiscalEndMonth, and Tto.Zan = closing
    // of FiscalEndMonth. Works on the rows in memory; the caller writes them back.
    void CarryForwardBalances(Header &header, MonthRows &rows, int customer);

    // A run that posts into many ledgers (the ledger run, the recalculation, the payments)
    // reads them all first with a few statements: the ledgers (customer, office) of
    // `ledgers`, their customers, payments and opening balances, and the slips' taxed sums of
    // the months (customer, month key, office) of `taxMonths`. Postings into those ledgers then
    // work in memory, exactly as they would on the store, and WriteBook() writes every ledger
    // posted into back with a few statements per thousand ledgers: the month rows a posting
    // changed are updated, the rows it added inserted, the balances set. A posting into a
    // ledger outside the book reads and writes the store as usual. The store must not change
    // otherwise in between.
    struct LedgerKey
    {
        int customer = 0;
        int office = 0;
        auto operator<=>(const LedgerKey &) const = default;
    };
    struct TaxMonthKey
    {
        int customer = 0;
        int monthKey = 0;
        int office = 0;
        auto operator<=>(const TaxMonthKey &) const = default;
    };
    void LoadBook(const std::vector<LedgerKey> &ledgers, const std::vector<TaxMonthKey> &taxMonths);
    void WriteBook();

private:
    struct Statements;
    struct Book;
    struct CustomerInfo;

    static CustomerInfo customerInfo(const Statement &q, int first);
    static void readMonthRow(const Statement &q, int first, MonthRows &rows);
    static void takeOpeningPayment(const Statement &q, int first, std::array<std::optional<Currency>, 13> &opening);
    CustomerInfo readCustomer(int customer);
    Header readHeader(int customer, int office);
    MonthRows readRows(int customer, int office);
    std::array<std::optional<Currency>, 13> readOpeningPayments(int customer);
    RateTotals readTaxTotals(int customer, int monthKey, int office);
    std::optional<std::pair<int, Currency>> readOpeningBalance(int customer);
    void write(int customer, int office, int monthKey, const CustomerInfo &info, const Header &header,
               MonthRows &rows);

    Context &m_ctx;
    std::unique_ptr<Statements> m_st;
    std::unique_ptr<Book> m_book;
    std::optional<bool> m_registeredDealer; // read with the first tax recomputed
};

// One posting on its own (payments, corrections): prepares the statements for this call.
void PostCustomerMonth(Context &ctx, int customer, int paymentKind, const LedgerAmounts &amounts, int monthKey,
                       int office, int slipTaxFlag);

// Brings one ledger (customer, office) up to date without adding anything: missing month
// rows are created as a posting creates them, the balances are chained from the opening
// balance to the fiscal end month and Tto.Zan is set to its closing balance (the header is
// added when missing). Writes inside the caller's transaction.
void CompleteLedgerChain(Context &ctx, int customer, int office);
