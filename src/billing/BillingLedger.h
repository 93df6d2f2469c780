#pragma once

#include "billing/CustomerMonth.h"
#include "store/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

struct Context;

// The billing ledger as the ledger screen ("請求台帳") shows and corrects it: one customer's
// thirteen month rows (month keys 0..12) reduced to the four figures the office types, the
// payment slips of each month and the opening balance (SyokiZan).
//
// The screen works on one ledger of the customer: the rows of destination 0 of the current
// sales office, or, when the customer has none there, of the first office that has rows.
// Payment slips and their counter are those of the current sales office. Every function
// below that writes is one transaction (nothing changes after a failure) and throws
// std::invalid_argument for a customer that does not exist or a month key outside 0..12,
// StoreError on a store failure.

// One month line: what the screen's four fields hold, a customer's month.
using LedgerLine = CustomerMonth;
using LedgerLines = std::array<LedgerLine, 13>;

// The two figures the screen computes from a line's fields.
struct LedgerLineTotals
{
    Currency Urikei; // 売上合計: sales + tax (CustomerMonth::charges)
    Currency Seikyu; // 請求金額: brought forward + sales + tax - receipts (CustomerMonth::closing)
};
LedgerLineTotals RecalcLine(const LedgerLine &line);

struct BillingLedgerView
{
    bool customerFound = false;
    QString name;                                  // Tor.Namae, trimmed
    std::array<bool, 13> rowStored{};              // the ledger has a row of that month key
    LedgerLines lines{};                           // the rows' figures, sales and receipts of all kinds
    std::array<std::optional<Currency>, 13> paymentSums{}; // 入金累計: the month's payment slips, all offices
    std::optional<int> openingMonth;               // SyokiZan.Getudo, when the customer has a row
    Currency openingBalance;                       // SyokiZan.Zan
};

// What ShowLedger shows for a customer code.
BillingLedgerView ReadBillingLedger(Context &ctx, int customer);

// Writes the thirteen lines into the ledger: each month row takes the line's figures, with
// the sales of every kind held as Gaku (KTotal = Gaku) and the receipts of every kind as
// Genkin (NTotal = Genkin); the other sales and receipt fields and the points become 0.
// Missing rows and a missing header are added. The header's Zan becomes the closing balance
// of the fiscal end month as the lines give it.
void SaveLedger(Context &ctx, int customer, const LedgerLines &lines);

// SaveLedger, then the balance chain from the opening balance (or month 0) through the
// fiscal year, as every posting chains it; Tto.Zan = closing balance of the fiscal end month.
void RecomputeBalances(Context &ctx, int customer, const LedgerLines &lines);

// Deletes the customer's payment slips of the month key (all offices) and, for an amount
// other than 0, writes one cash slip of that amount dated on the last day of the month,
// numbered from the office's counter Eig.DnyNo. The ledger rows are not touched (a save
// writes the receipts).
void ReplaceMonthPayments(Context &ctx, int customer, int monthKey, Currency amount);

// The opening balance: the customer's single SyokiZan row moves to the month key with the
// line's Zenkaigaku as its amount, and the month's row is written from the line.
void EnterOpeningBalance(Context &ctx, int customer, int monthKey, const LedgerLine &line);

// Deletes the customer's opening balance. The ledger rows keep their values until a save.
void DeleteOpeningBalance(Context &ctx, int customer);

// The date of a payment typed for a month key: the last day of its calendar month.
QDate LedgerPaymentDate(const Context &ctx, int monthKey);
