#pragma once

struct Context;
class Database;

// Direct-debit rows for tests: the company's consignor settings and customers paying by debit.
namespace DebitRows {

// Consignor 0012345678 "ﾛﾝﾄﾞ", collecting into account 0012345 (ordinary) at bank 0005 branch 123.
void setConsignor(Database &db);

// A customer of class 1 and district 1 closing on the 20th, collection method 振込, saved as
// the customer screen saves it with account `code` (ordinary) at bank 0001 branch 100, holder
// ﾔﾏﾀﾞ, and billed `amount` yen in month key 6 of office 1.
void addDebitCustomer(Context &ctx, int code, long long amount);

} // namespace DebitRows
