#pragma once

#include "billing/DebitResult.h"
#include "reports/PrintedList.h"

#include <vector>

struct Context;

// The list of failed direct debits "口座振替不能一覧" of a billing month: for each customer the
// bank could not debit, its code, name, telephone and address (the office collects in person),
// the amount and the bank's reason, in the order of the result file, and the count and total
// at the end. Lines stand 240 twips apart; a page holds 50 customers. Nothing (pages 0)
// without failures. Store failures throw StoreError.
ListResult PrintDebitFailureList(Context &ctx, int month, const std::vector<DebitFailure> &failures,
                                 const ListOutput &output);
