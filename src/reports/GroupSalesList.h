#pragma once

#include "reports/PrintedList.h"

struct Context;

// The month's sales grouped by a customer attribute: by district "地区別売上集計" or by the
// customer's staff member "担当者別売上集計". The run rebuilds the work table TempUri (the
// connection's own, see OpenWorkTable: nothing is written into the store): detail lines per group, customer, product, tax flag and selling price, one
// subtotal line "<  小  計  >" per group and one grand-total line "<  合  計  >" (group 9999),
// and prints it as a table report, 28 lines a page at 480 twips, the group code and name only
// on a group's first line and a customer's name only where it changes.
//
// Each line's purchase amount is its standard purchase price × quantity; on the subtotal and
// grand-total lines purchase and gross profit are the sums of their detail lines, like the
// quantity and the sales (PDF and CSV alike).
//
// The month is selected by the slip lines' month key alone (every office). Without any slip
// line the page with only the grand-total line is still printed, as the office has always had
// it.
enum class SalesGroup
{
    District,   // Tor.CkuCode, names from Cku
    Staff,      // Tor.TanCode through Tan, names from Tan
};

struct GroupSalesRequest
{
    SalesGroup group = SalesGroup::District;
    int month = 0;      // the month key 1..12
    QString yearText;   // the year box, printed only; empty: ListYearText
};

// Fills the connection's TempUri for the request and returns its number of lines.
int BuildGroupSales(Context &ctx, const GroupSalesRequest &request);

// BuildGroupSales, then the pages and the CSV rows of TempUri. Store failures throw StoreError.
ListResult PrintGroupSales(Context &ctx, const GroupSalesRequest &request, const ListOutput &output);
