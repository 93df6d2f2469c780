#pragma once

#include "billing/LedgerAmounts.h"

#include <QString>
#include <array>

// The kinds of payment (Dny.Kubun, the customer's collection method Tor.Shicode): each with the
// receipt field of the ledger month it is booked into and the caption the office reads. Every
// writer and reader of receipts goes through this one table.
struct PaymentKind
{
    int kind;                          // 1..6
    const char16_t *caption;           // 現金, 小切手, 振込, 手形, 相殺, 調整
    const char16_t *receiptField;      // the TtoD column: Genkin .. Chousei
    Currency LedgerAmounts::*receipt;  // the same field of a posting
};

// The six kinds in order: 1 cash, 2 cheque, 3 transfer, 4 bill, 5 offset, 6 adjustment.
const std::array<PaymentKind, 6> &PaymentKinds();

// The kind a payment is booked as: its own entry for 1..6; any other kind (a customer without
// a collection method) is booked as cash, so every payment lowers what the customer owes.
const PaymentKind &BookedPaymentKind(int kind);

// The caption of a kind 1..6; "" for any other kind.
QString PaymentKindCaption(int kind);

// A posting of `amount` as a receipt of the kind (see BookedPaymentKind).
LedgerAmounts ReceiptOf(int kind, Currency amount);
