#pragma once

#include "framework/PeriodSelection.h"
#include "reports/PrintedList.h"

struct Context;

// The sales list by customer "得 意 先 別 売 上 一 覧": for one period, every customer of the
// current customer class that received goods, in delivery order (district, route number),
// with a customer line (code, name, amount and tax totals) and one line per product, tax flag,
// rate and unit price (name, the quantity of each day of the period, unit price, total
// quantity, amount, tax).
//
// Lines stand 240 twips apart from line 7 (Y = line × 240), the texts 720 twips to the right
// of their nominal X. A page ends after the customer that takes it past line 55 and is never
// broken inside a customer: a customer with more products than the page has lines left (more
// than five, which the office's old list could not hold) starts a new page instead, and only
// one with more products than a whole page holds continues on the next.
//
// Amounts are the slip lines' as stored, without tax, on the product lines and the customer
// line alike (the heading says "税抜" over "合 計"), so a customer's product amounts add up
// to its amount. The customer's tax is its month's tax by its tax rule (CustomerTaxRule), as
// the ledger and the invoice work it out; a per-line customer's product lines show the tax
// of their taxed lines.
struct SalesByCustomerRequest
{
    int month = 0;          // 1..12
    int closingDay = 0;     // 0: the calendar month of every customer; else the billing month
                            // (BillingMonthPeriod) of the customers closing on that day
    QString yearText;       // the year box, printed only; empty: ListYearText
};

// The period the request selects.
ListPeriod SalesByCustomerPeriod(const Context &ctx, const SalesByCustomerRequest &request);

// Runs the list onto the output: one engine run per page. Nothing (pages 0) when no customer
// received goods in the period. Store failures throw StoreError.
ListResult PrintSalesByCustomer(Context &ctx, const SalesByCustomerRequest &request, const ListOutput &output);
