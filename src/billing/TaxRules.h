#pragma once

#include "framework/Currency.h"

#include <cstdint>

struct OperatingSettings;

// The amount and tax rules every bill of the office is computed by: slips, the customer
// ledger, invoices and the sales lists all call these, so that they agree to the yen.
// All prices and amounts are without tax.

// Tax notice kinds (Tor.Zeituuchi / Com.Zeituuchi).
enum TaxNoticeKind : int { TaxPerInvoice = 1, TaxPerLine = 2, TaxExempt = 3 };

// Consumption tax on an amount at a rate in percent (5 means 5 %).
// HsuType is the rounding unit (1 below one yen, 2 ten yen, 3 a hundred, 4 a thousand; any
// other value: one yen), Hsu the rounding kind (1 cut off, 2 halves away from zero, 3 raised
// away from zero; any other value keeps the four decimals of the raw tax).
// Every intermediate value is kept to four places, a half going to the even neighbour.
Currency TaxOnAmount(Currency amount, int HsuType, int Hsu, Currency taxRate);
// The same at the company's rate (OperatingSettings::TaxRate).
Currency TaxOnAmount(const OperatingSettings &settings, Currency amount, int HsuType, int Hsu);

// A line's selling amount UGaku = Suu × UTanka, exact.
Currency LineAmount(int64_t Suu, Currency UTanka);

// The selling price a rate in percent proposes from the list price: teika × rate ÷ 100,
// kept to four places. The product screen shows it with two decimals and stores that text.
Currency LevelPriceFromRate(Currency teika, Currency ratePercent);

// A unit price brought to whole yen for a generated slip line: the nearest whole yen, an
// exact half going to the even neighbour (128.5 -> 128, 129.5 -> 130).
Currency WholeYenUnitPrice(Currency price);
