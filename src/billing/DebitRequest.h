#pragma once

#include "billing/DebitFile.h"
#include "billing/RequestProblem.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct Context;

// The request file of a direct debit (口座振替依頼データ) for a billing month: one data record
// per customer of the delivery class whose collection method is 振込 (3), with the amount
// billed for the month (CustomerMonth::billed of the ledger, the figure the invoice asks
// for) when it is above 0. A customer whose account is incomplete is listed and not written.

struct DebitRequestInput
{
    int month = 0;       // billing month 1..12 (its month key)
    int closingDay = 0;  // 0: every closing day
    int debitMonth = 0;  // the debit date MMDD the bank takes the amounts on
    int debitDay = 0;
};

// A customer that is not in the file, and why.
struct DebitLeftOut
{
    int code = 0;
    QString name;
    QString reason;

    // "得意先 12 山田 一郎: 口座の登録が足りません（口座名義）。"
    QString message() const;
};

struct DebitRequestFile
{
    QByteArray bytes;                 // the file, ready to write
    int count = 0;                    // data records
    int64_t total = 0;                // their amounts, whole yen
    int withoutAmount = 0;            // debit customers with nothing billed
    std::vector<DebitLeftOut> leftOut;
};

// Nothing when the request can run, else the first problem: a month outside 1..12, a closing
// day outside 0..31, a debit date that is no month and day, the company's consignor code,
// name or collecting account not complete (RequestProblem::Company).
std::optional<RequestProblem> CheckDebitRequest(Context &ctx, const DebitRequestInput &input);

// Makes the file. Throws std::invalid_argument with the operator's message for a request
// CheckDebitRequest refuses; StoreError on a store failure. Reads only.
DebitRequestFile MakeDebitRequest(Context &ctx, const DebitRequestInput &input);
