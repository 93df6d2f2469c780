#pragma once

#include "masters/DayChanges.h"

struct Context;

// One-off day changes entered after the month's slips were made: whether a change comes too
// late for the generation, and writing it into the slips. Store failures throw StoreError.

// Whether the customer already has slip lines in the billing month of the change's day (by the
// customer's closing day): the generation passes such a month over, so the change reaches the
// bill only when written into the slips.
bool ChangedMonthMade(Context &ctx, const DayChange &change);

// Writes the change into the slips of its day through the invoice screen's day quantity
// (WriteDayQuantity): the product's line of the day takes the change's quantity (a new line,
// or a new slip, for an extra delivery; 0 sets the day's lines of the product to 0), priced,
// flagged and taxed as the generation would have made it, then the ledger run posts the month
// again. One transaction. The slips then bill what a generation that knew the change would
// have billed; a slip made here takes the office's next number, carries no staff code, and a
// day set to 0 keeps its lines with quantity 0, as the invoice screen leaves them.
void WriteChangedDay(Context &ctx, const DayChange &change);

// The two above as the change window of the masters asks for them.
MadeDayLines ChangedSlipLines();
