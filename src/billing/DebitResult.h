#pragma once

#include "billing/DebitFile.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct Context;

// The bank's result file of a direct debit (振替結果データ), booked for a billing month: each
// data record with result 0 becomes a payment of kind 振込 (3) against the month, written by
// PaymentWriter with the note DebitPaymentNote and posted into the customer's ledger; every
// other record is listed with its reason for the office to collect in person.
//
// The file is checked whole before anything is written (ParseDebitFile, then: the consignor
// code is the company's, every customer number names exactly one customer, no customer comes
// twice). A refused file changes nothing. The booking is one transaction.
//
// Booking is repeat-safe: a customer whose month already has a payment with the note
// DebitPaymentNote is not booked again, so reading the same file twice (or a second file of
// the same month) books nothing more.

// The note of the payment slips a result file books (Dny.Nnaiyo).
inline constexpr char16_t DebitPaymentNote[] = u"口座振替";

// A record the bank could not debit.
struct DebitFailure
{
    int line = 0;
    int customer = 0;
    QString name;
    int64_t amount = 0;
    int result = 0;

    QString reason() const { return DebitResultCaption(result); }
    // "得意先 12 山田 一郎: 3,240円 資金不足"
    QString message() const;
};

struct DebitBooking
{
    std::optional<DebitFileRefusal> refusal; // the file was refused; nothing was written
    int booked = 0;
    int64_t bookedTotal = 0;
    int alreadyBooked = 0;                   // debited customers whose month was booked before
    std::vector<DebitFailure> failures;      // in the file's order
    int firstNumber = 0;                     // payment numbers taken: firstNumber..nextNumber-1
    int nextNumber = 0;
};

// Books the result file for billing month `month` (1..12). The payments are dated on the
// file's debit date: the first day with that month and day on or after the first day of the
// billing month. Throws std::invalid_argument with the operator's message for a month outside
// 1..12 or an office without its row in Eig; StoreError on a store failure (nothing kept).
DebitBooking BookDebitResults(Context &ctx, const QByteArray &file, int month);
