#pragma once

#include "reports/PrintedList.h"

struct Context;

// The customer ledger "戸 配 先 台 帳": every customer of the current customer class with
// district, code, name, postcode, address, telephone and fax, route number and staff member,
// followed by its delivery contract lines (product, pattern, weekly quantities, contract
// period). Lines stand 240 twips apart from line 8 (Y = 1920); a page ends after the customer
// that takes it past line 55, and a customer is never split over two pages (one with more
// contract lines than a page holds starts on a fresh page and runs on). Each text is cut to
// the room its column has before the next one (a name to 30 half-width characters), never
// inside a character, so a long name never runs into the postcode.
enum class LedgerListOrder
{
    Delivery,   // "配達順に印刷": district, then route number
    Code,       // "ｺｰﾄﾞ順に印刷": customer code
};

// Runs the list onto the output, one engine run per page. Nothing (pages 0) without customers.
// The CSV holds one row per contract line (a customer without lines: one row without a
// product). Store failures throw StoreError.
ListResult PrintCustomerLedgerList(Context &ctx, LedgerListOrder order, const ListOutput &output);
