#pragma once

#include "masters/DeliveryStops.h"

class Database;
struct Context;

// Stops entered after the month's slips were made: what they would change in the slips, and
// taking the stopped days' lines out of them. Store failures throw StoreError.

// The generated slip lines with a quantity on the stop's days (of its product): what taking
// the stop out of already made slips would change.
int LinesInStop(Database &db, const DeliveryStop &stop);

// Takes the stopped days out of slips already made: each day's quantity of the stop's
// products is written as 0 through the invoice screen's day quantity (WriteDayQuantity) for
// every billing month the stop touches, then the ledger run posts the months again, so the
// ledger shows the figures a generation with the stop in place would have given. One
// transaction. Returns the slip lines set to 0.
int TakeOutStoppedLines(Context &ctx, const DeliveryStop &stop);

// The two above as the stop window of the masters asks for them.
MadeSlipLines StoppedSlipLines();
