#pragma once

#include "store/Currency.h"

// The amounts one posting adds to a customer's month in the ledger, in the order of the
// month row's fields. Callers clear the record (ClearLedgerAmounts), set the fields they
// post and hand it to PostCustomerMonth. KTotal and NTotal are not read: the posting
// derives them from the other fields.
struct LedgerAmounts
{
    Currency Gaku;     // sales of line kind 0
    Currency HGaku;    // line kind 1
    Currency NGaku;    // line kind 2
    Currency KGaku;    // line kind 3
    Currency Zeigaku;  // tax, added when the posting does not recompute it from the slips
    Currency KTotal;
    Currency Genkin;   // receipts by payment kind 1..6: cash, cheque, transfer, bill, offset, adjustment
    Currency Kogite;
    Currency Furikomi;
    Currency Tegata;
    Currency Sousai;
    Currency Chousei;
    Currency NTotal;
    Currency Point;
};

// Sets all fourteen amounts to 0.
inline void ClearLedgerAmounts(LedgerAmounts &record)
{
    record = LedgerAmounts{};
}
