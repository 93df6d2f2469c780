/*
 * Writes direct-debit test data through the program's own writers: the company row's consignor
 * fields are updated in place, and a debit customer is saved through the customer master and then
 * given one posted ledger month through the billing code.
 */
#include "support/DebitRows.h"

#include "billing/CustomerLedger.h"
#include "framework/Context.h"
#include "masters/CustomerMaster.h"

namespace DebitRows {

void setConsignor(Database &db)
{
    db.execute(u"UPDATE Com SET FkItaku = '0012345678', FkItakuMei = 'ﾛﾝﾄﾞ', FkGinko = '0005', "
               "FkShiten = '123', FkShurui = 1, FkKoza = '0012345'"_qs);
}

void addDebitCustomer(Context &ctx, int code, long long amount)
{
    CustomerRecord c;
    c.Code = code;
    c.TbnCode = 1;
    c.Namae = u"得意先%1"_qs.arg(code);
    c.Sime = 20;
    c.Shicode = 3;
    c.CkuCode = 1;
    // The debit fields are given by position; the account number is the customer code as text, so
    // every customer gets its own account.
    c.debit = {u"0001"_qs, {}, u"100"_qs, {}, DepositOrdinary, QString::number(code), u"ﾔﾏﾀﾞ"_qs, {}};
    SaveCustomer(ctx.YearDatabase, c, RecordMode::New);
    LedgerAmounts a;
    a.Gaku = Currency::fromYen(amount);
    PostCustomerMonth(ctx, code, 1, a, 6, 1, 1);
}

} // namespace DebitRows
