#pragma once

#include "framework/PeriodSelection.h"
#include "reports/PrintedList.h"
#include "store/Currency.h"

#include <vector>

struct Context;

// The product sales summary "商品別売上集計": the current sales office's slip lines of one month
// totalled per product (quantity, average selling price, sales amount), shown in
// the screen's grid and printed with the standard purchase price, purchase amount and gross
// profit, 50 products a page, each page ending with its page totals ("頁計：") and the running
// totals ("累計：") of quantity, sales, purchase and gross profit.
enum class ProductPeriodKind
{
    CalendarMonth,   // "１～末日": the lines dated day 1 to the month's last day
    CompanyPeriod,   // "会社締日": the billing month (its month key), laid out on the billing
                     // period of the company's closing day
};

struct ProductSalesRequest
{
    int month = 0;   // 1..12
    ProductPeriodKind kind = ProductPeriodKind::CalendarMonth;
    QString yearText;   // the year box, printed only; empty: ListYearText
};

// One product's totals.
struct ProductSalesRow
{
    QString code;            // as stored (ProductCodeKey form)
    QString name;            // Hin.Namae; "NoMatch" when the product is missing
    QString shortName;       // Hin.Ryaku; "NoMatch" when missing
    Currency purchasePrice;  // Hin.STeika; 0 when missing
    long long quantity = 0;
    Currency averagePrice;   // sales ÷ quantity, four places (0 for a quantity of 0)
    Currency sales;          // the sum of the lines' selling amounts
    Currency rate;           // the rate the lines were taxed at, percent (a product sold at two
                             // rates in the period has a row for each)
};

ListPeriod ProductSalesPeriod(const Context &ctx, const ProductSalesRequest &request);

// The totals in product-code order; empty when the period has no slip lines.
std::vector<ProductSalesRow> ProductSalesRows(Context &ctx, const ProductSalesRequest &request);

// Prints the summary as a table report onto the output. Nothing (pages 0) without slip lines.
// The CSV holds one row per product and a last row "合計" with the totals of the last page's
// "累計：" line.
ListResult PrintProductSales(Context &ctx, const ProductSalesRequest &request, const ListOutput &output);
