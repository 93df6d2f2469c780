#pragma once

#include "framework/PeriodSelection.h"
#include "reports/PrintedList.h"

#include <vector>

struct Context;

// The customer product management grid "商品管理表": how much of each product was delivered on
// each day of a period. The screen shows one customer's grid; the print lists every customer's
// products with their daily quantities, total quantity and amount, 28 lines a page, the
// customer's code and name only on its first line (names cut to their columns, so that no
// column runs into the next), and at each page end, on a line of its own that names the
// customer, the ledger amounts of the customer of the page's last line ("前月売上", "今月請求").
// A line's amount is the sum of its slip lines' amounts (without tax), so the print adds up to
// the ledger's sales of a billing month.
//
// Both rest on a crosstab of the slip lines: the lines are read grouped by customer, product
// and date and pivoted here into one row per customer and product, one at a time, so the
// print's memory does not grow with the number of customers.

// One product row of a customer's grid.
struct ProductGridRow
{
    QString code;                 // as stored
    QString name;                 // Hin.Namae, " " when missing
    int taxFlag = 0;              // a product delivered with two tax flags has two rows
    std::vector<long long> days;  // the quantity of each day of the period
    long long quantity = 0;
};

// The period of the screen: the billing month (its month key) laid out on the billing period
// of the closing day (0 and 31: the calendar month).
ListPeriod ProductGridPeriod(const Context &ctx, int month, int closingDay);
// The print's period for "全件印刷（商品管理）": the calendar month.
ListPeriod ProductGridPrintPeriod(const Context &ctx, int month);

// One customer's rows in product-code and tax-flag order; empty when nothing was delivered.
std::vector<ProductGridRow> CustomerProductGrid(Context &ctx, long long customer, const ListPeriod &period);

struct ProductGridPrint
{
    ListPeriod period;
    int month = 0;        // the month printed in the label
    int closingDay = 0;   // the closing-day box, printed in the label ("12月20日締分"); with a
                          // billing-month period (1..31) the customers closing on that day only
};

// Prints the table of every customer for the period. Nothing (pages 0) without slip lines.
ListResult PrintProductGrid(Context &ctx, const ProductGridPrint &request, const ListOutput &output);
