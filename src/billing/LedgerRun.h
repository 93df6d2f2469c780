#pragma once

#include "store/Value.h"

#include <QString>
#include <functional>
#include <vector>

struct Context;

// What the ledger run window shows while a run works: its message line and its progress bar
// (done of total groups). Either may be empty. A callback that throws aborts the run, which
// then rolls back completely.
struct LedgerRunProgress
{
    std::function<void(const QString &message)> message;
    std::function<void(int done, int total)> progress;
};

struct LedgerRunResult
{
    int groups = 0;        // groups of slip lines posted
    int groupsSkipped = 0; // groups with a month key outside 0..12, not posted
    int linesCleared = 0;  // slip lines whose flag was cleared (posted or without a header)
};

// The ledger run ("台帳処理"): groups the slip lines flagged sThiFlag (-1: waiting) with
// their slip headers by office, line kind, month, customer, destination and tax flag, posts
// each group into the customer ledger and clears the flags of all lines of the run. Lines
// without a header are not posted but lose their flag. aMode names the slip lines table and
// must be "Dud" (std::invalid_argument otherwise).
//
// One transaction: after a failure nothing of the run is kept and every line stays flagged.
// Inside a caller's transaction it joins it.
LedgerRunResult RemakeThi(Context &ctx, const QString &aMode = QStringLiteral("Dud"), int sThiFlag = -1,
                          const LedgerRunProgress &progress = {});

// The ledger run that ends a slip generation. The generation stores its new lines already
// cleared (ThiFlag 0) and hands them over as `newLines`: a SELECT, with `values` bound, of
// office, line kind, month key, customer, destination, tax flag, amount and tax of each new
// line. They are grouped and posted together with every line still waiting (ThiFlag -1),
// exactly as RemakeThi(-1) would post them all had they waited, and only the waiting lines'
// flags are cleared. linesCleared counts both (newLineCount new lines). Joins the caller's
// transaction.
LedgerRunResult PostNewAndWaitingLines(Context &ctx, const QString &newLines, const std::vector<Value> &values,
                                       int newLineCount, const LedgerRunProgress &progress = {});

// The run as the ledger window starts it: RemakeThi("Dud", aThiFlag). Every caller passes -1.
LedgerRunResult ActionAfterWork(Context &ctx, int aThiFlag = -1, const LedgerRunProgress &progress = {});

struct RecalcResult
{
    int headersDeleted = 0;
    int linesFlagged = 0;
    LedgerRunResult run;
    int headersRestored = 0; // ledgers without slips in the month whose header was rebuilt
};

// "売上再集計": rebuilds the ledger of month key m (0..12) from the slips. Deletes every
// ledger header, zeroes the month's sales, tax and receipts of every customer (the
// brought-forward balance and the points stay), flags the month's slip lines and runs the
// ledger run. Ledgers that the run does not reach get their header back with an up-to-date
// balance chain, so no customer's year-end balance is lost. The month's lines are posted
// without touching their flags, which end cleared as after the ledger run. One transaction.
// std::out_of_range for a month outside 0..12, with nothing changed.
RecalcResult RecalcMonthSales(Context &ctx, int month, const LedgerRunProgress &progress = {});

struct PaymentDeletionResult
{
    int paymentsDeleted = 0;
    int ledgersUpdated = 0;
};

// "入金削除": deletes the payment slips of month key m (0..12) of every customer and zeroes
// the month's receipts in the ledger (all six kinds and their total); each ledger that had
// receipts in that month has its balance chain and Tto.Zan brought up to date. One
// transaction. std::out_of_range for a month outside 0..12, with nothing changed.
PaymentDeletionResult DeleteMonthPayments(Context &ctx, int month);
