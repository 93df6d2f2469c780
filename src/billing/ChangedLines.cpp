#include "billing/ChangedLines.h"

#include "billing/InvoiceCorrections.h"
#include "billing/InvoiceData.h"
#include "billing/LedgerRun.h"
#include "billing/TaxRules.h"
#include "framework/Context.h"
#include "masters/ContractPeriod.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

namespace {

// The billing month (1..12) of the customer's closing day whose period holds the change's day;
// 0 when the customer does not exist.
int billingMonthOf(Context &ctx, const DayChange &change, int *closingDay)
{
    const Value sime = ctx.YearDatabase.scalar(QStringLiteral("SELECT Sime FROM Tor WHERE Code = ?"),
                                               {change.customer});
    if (sime.isNull())
        return 0;
    *closingDay = sime.toInt();
    for (const int month : {change.date.month(), change.date.month() % 12 + 1}) {
        const BillingPeriod period(ctx.settings, month, *closingDay);
        if (change.date >= period.PeriodFrom && change.date <= period.PeriodTo)
            return month;
    }
    return 0;
}

// The tax flag the generation gives the change's line: the flag of the customer's first
// contract line of the product whose period covers the day; an extra delivery is taxed (0).
int generatedTaxFlag(Database &db, const DayChange &change)
{
    Statement q(db, QStringLiteral("SELECT Keiyaku, ZeiFlag FROM PatTor WHERE TorCode = ? AND HinCode = ? "
                                   "AND TorNo >= 1 AND TorNo <= 5 ORDER BY TorNo"));
    q.bindAll({change.customer, change.product});
    while (q.step()) {
        const ContractPeriod::DeliveryDays days = ContractPeriod::StoredDays(NullToEmpty(q.column(0)));
        if (change.date >= days.first && change.date <= days.last)
            return q.column(1).toInt();
    }
    return 0;
}

// Rows of the invoice data are one slip line: the same product at the same price, rate and
// tax flag.
bool sameLine(const InvoiceRow &a, const InvoiceRow &b)
{
    return a.productCode == b.productCode && a.taxFlag == b.taxFlag && a.taxRate == b.taxRate
           && a.unitPrice == b.unitPrice;
}

// The row of the line's product, other than the line itself, that still has a quantity on the
// day; -1 for none.
int otherRowWithQuantity(const InvoiceData &data, int day, const InvoiceRow &line)
{
    for (int r = 0; r < static_cast<int>(data.rows.size()); ++r) {
        const InvoiceRow &row = data.rows[r];
        if (row.productCode == line.productCode && !sameLine(row, line) && row.days[day] != 0
            && row.days[day] != NoInvoiceDay)
            return r;
    }
    return -1;
}

int rowOf(const InvoiceData &data, const InvoiceRow &line)
{
    for (int r = 0; r < static_cast<int>(data.rows.size()); ++r)
        if (sameLine(data.rows[r], line))
            return r;
    return -1;
}

} // namespace

bool ChangedMonthMade(Context &ctx, const DayChange &change)
{
    int closingDay = 0;
    const int month = billingMonthOf(ctx, change, &closingDay);
    return month != 0
           && ctx.YearDatabase.scalar(QStringLiteral("SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Getudo = ?"),
                                      {change.customer, month})
                      .toInt()
                  > 0;
}

void WriteChangedDay(Context &ctx, const DayChange &change)
{
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    int closingDay = 0;
    const int month = billingMonthOf(ctx, change, &closingDay);
    if (month == 0) {
        tx.commit();
        return;
    }
    InvoiceData data;
    GatherInvoiceData(ctx, data, change.customer, month, closingDay);
    const int day = static_cast<int>(data.period.PeriodFrom.daysTo(change.date));

    // The line as the generation would make it now: the customer's price, the rate of the
    // product's class, the contract line's tax flag.
    InvoiceRow line;
    line.productCode = change.product;
    line.taxFlag = generatedTaxFlag(db, change);
    {
        Statement q(db, QStringLiteral("SELECT Namae, TniCode, Keigen FROM Hin WHERE Code = ?"));
        q.bindAll({change.product});
        if (q.step()) {
            line.productName = NullToEmpty(q.column(0));
            line.unit = q.column(1).toInt();
            line.taxRate = CurrentTaxRates(ctx).ofClass(q.column(2).toInt());
        }
    }
    line.unitPrice = SlipUnitPrice(db, change.product, data.priceLevel).value_or(Currency());
    line.days.fill(0);

    // Lines of the product made otherwise (another price, rate or flag) give way to the change.
    for (int other = otherRowWithQuantity(data, day, line); other >= 0; other = otherRowWithQuantity(data, day, line))
        WriteDayQuantity(ctx, data, other, day, 0);
    int row = rowOf(data, line);
    if (row < 0 && change.quantity > 0) {
        data.rows.push_back(line);
        row = static_cast<int>(data.rows.size()) - 1;
    }
    if (row >= 0 && data.rows[row].days[day] != change.quantity)
        WriteDayQuantity(ctx, data, row, day, change.quantity);
    RemakeThi(ctx);
    tx.commit();
}

MadeDayLines ChangedSlipLines()
{
    return {ChangedMonthMade, WriteChangedDay};
}
