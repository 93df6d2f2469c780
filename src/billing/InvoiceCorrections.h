#pragma once

#include "store/Currency.h"

#include <cstdint>

struct Context;
struct InvoiceData;

// The corrections the invoice screen makes to one customer's billing month. Each runs in one
// transaction (joining the caller's when there is one) and throws StoreError on a store
// failure, leaving the store as it was.
//
// A correction of the slips leaves the customer's ledger month waiting for the ledger run:
// the month's sales and tax are set to 0 and every slip line of the month is flagged, so the
// next ledger run posts the whole month again. The brought-forward balance and the month's
// receipts stay as they are (the payment slips are not posted again by the ledger run).

// Writes the quantity of product row `row` on day `day` of the period into the slips, then
// reads `data` again from the store (the rows, the totals and the amount billed as every
// reader sees them):
// - the customer has no slip on that date: a quantity above 0 makes a new slip (header and
//   line) under the office's next slip number; 0 or below writes nothing;
// - the slip has lines of the row (its product, tax flag, rate and price): the first takes the
//   quantity, any further one 0, so the day holds exactly the typed quantity; each keeps its
//   price, its amount and line tax follow the quantity;
// - the slip has no line of the row: a quantity above 0 joins the slip as its next line (same
//   slip number, the next Eda), so the ledger run posts it with the slip; 0 or below writes
//   nothing.
// A new line is priced as slip generation prices one (SlipUnitPrice: the product's whole-yen
// price at the customer's level) and taxed at the row's rate, the rate the month's lines of
// that product were made with: a day corrected after the company's rates changed keeps its
// month's rate. Its line tax follows the customer's tax rule (CustomerTaxRule::lineTax).
// Returns false (nothing written) for a day outside the period or a row that does not exist.
bool WriteDayQuantity(Context &ctx, InvoiceData &data, int row, int day, int64_t quantity);

// Deletes the customer's slips of billing month `month` (the lines with that Getudo and their
// slip headers, whatever the closing day) and resets the customer's ledger month (see above),
// then brings the customer's balance chain up to date. Returns the slip lines deleted.
int DeleteCustomerMonth(Context &ctx, int customer, int month);

// The customer's balance chain of the current office brought up to date (the chain every
// ledger posting ends with: each month's brought-forward balance from the month before, from
// the opening balance or month 0 at the start, up to the fiscal year's last month, and
// Tto.Zan its closing balance). Nothing is written when the customer has no ledger month rows.
void RechainExistingLedger(Context &ctx, int customer);

// Books `amount` as the payment against the customer's previous invoice (month key p = the
// month before `month`, 0 when `month` is the fiscal start): the ledger row of p gets it as
// its receipt total, the receipt field of the customer's payment kind (Tor.Shicode 1..6, cash
// for another kind) taking what the other kinds' receipts leave of it; when the customer has a payment slip of month p, that slip's amount becomes `amount`
// too and the month is posted again. The balance chain is brought up to date either way.
// Without a ledger row of p nothing is written; returns whether the ledger row was found.
bool CorrectPreviousPayment(Context &ctx, int customer, int month, Currency amount);
