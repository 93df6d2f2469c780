/*
 * Registers the changes command with three actions dispatched by RunBillingAction. add checks a
 * one-off day change with CheckDayChange and saves it, and it can also write the change into slips
 * already made. list prints the changes in a date range, and delete removes one change found by
 * customer, date and product. Refusals from the data throw BatchRefusal, while mistakes in the
 * options throw BatchUsageError.
 */
#include "billing/ChangedLines.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "framework/ProductCodes.h"
#include "masters/DayChanges.h"

#include <QTextStream>

#include <limits>

namespace {

int requiredCustomer(const BatchArgs &a)
{
    return a.requiredNumber(u"customer"_qs, 1, std::numeric_limits<int>::max());
}

QString requiredProduct(const BatchArgs &a)
{
    // The typed code is trimmed and passed through ProductCodeKey, so add and delete look products
    // up the same way.
    return ProductCodeKey(a.requiredText(u"product"_qs).trimmed());
}

// Builds one line per change; the note appears in parentheses only when it is not empty.
QString describe(const DayChange &c)
{
    return u"customer %1 %2 product %3 quantity %4%5"_qs.arg(c.customer)
        .arg(c.date.toString(Qt::ISODate), c.product)
        .arg(c.quantity)
        .arg(c.note.isEmpty() ? QString() : u" ("_qs + c.note + u')');
}

int add(Context &ctx, const QStringList &args, QTextStream &out)
{
    const BatchArgs a(args, {u"customer"_qs, u"date"_qs, u"product"_qs, u"quantity"_qs, u"note"_qs},
                      {u"write-slips"_qs});
    DayChange change;
    change.customer = requiredCustomer(a);
    change.date = a.requiredDate(u"date"_qs);
    change.product = requiredProduct(a);
    // Zero is within the accepted range; the upper bound comes from DayChangeMaxQuantity.
    change.quantity = a.requiredNumber(u"quantity"_qs, 0, DayChangeMaxQuantity);
    change.note = a.text(u"note"_qs).value_or(QString()).trimmed();
    if (const std::optional<DayChangeProblem> problem = CheckDayChange(ctx.YearDatabase, ctx.settings, change))
        throw BatchRefusal{problem->message};
    // This is asked before the save. The change goes into slips already made only with
    // --write-slips; otherwise the output says they stay as they are.
    const bool made = ChangedMonthMade(ctx, change);
    SaveDayChange(ctx.YearDatabase, ctx.settings, change);
    out << "change added: " << describe(change);
    if (made && a.has(u"write-slips"_qs)) {
        WriteChangedDay(ctx, change);
        out << "; written into the slips already made and posted to the ledger";
    } else if (made) {
        out << "; the month's slips are already made and stay as they are (--write-slips writes the change into them)";
    }
    out << '\n';
    return 0;
}

int list(Context &ctx, const QStringList &args, QTextStream &out)
{
    const BatchArgs a(args, {u"customer"_qs, u"from"_qs, u"to"_qs});
    // Without --customer, 0 is passed to DayChangesBetween, although a typed value must be at
    // least 1. Missing dates default to the widest QDate range written here.
    const int customer = a.number(u"customer"_qs, 1, std::numeric_limits<int>::max()).value_or(0);
    const QDate from = a.date(u"from"_qs).value_or(QDate(1, 1, 1));
    const QDate to = a.date(u"to"_qs).value_or(QDate(9999, 12, 31));
    // The dates are compared after the defaults are filled in, so giving only one bound never
    // trips this check.
    if (to < from)
        throw BatchUsageError{u"--to must not be before --from"_qs};
    const std::vector<DayChange> changes = DayChangesBetween(ctx.YearDatabase, from, to, customer);
    for (const DayChange &c : changes)
        out << describe(c) << '\n';
    out << changes.size() << " changes\n";
    return 0;
}

int remove(Context &ctx, const QStringList &args, QTextStream &out)
{
    const BatchArgs a(args, {u"customer"_qs, u"date"_qs, u"product"_qs});
    const int customer = requiredCustomer(a);
    const QDate date = a.requiredDate(u"date"_qs);
    const QString product = requiredProduct(a);
    // A false result means no change matched; that ends as a refusal (ExitRefused), not a usage
    // error.
    if (!DeleteDayChange(ctx.YearDatabase, customer, date, product))
        throw BatchRefusal{u"customer %1 has no change of product %2 on %3"_qs.arg(customer).arg(
            product, date.toString(Qt::ISODate))};
    out << "deleted the change of customer " << customer << " on " << date.toString(Qt::ISODate) << " of product "
        << product << '\n';
    return 0;
}

int runChanges(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The name "delete" runs remove.
    return RunBillingAction(u"changes"_qs, dataDir, args, out, err, {{u"add"_qs, add}, {u"list"_qs, list}, {u"delete"_qs, remove}});
}

const BatchCommandRegistration registration(BatchCommand{
    u"changes"_qs,
    u"add --customer C --date YYYYMMDD --product P --quantity Q [--note TEXT] [--write-slips] | "
    u"list [--customer C] [--from YYYYMMDD --to YYYYMMDD] | delete --customer C --date YYYYMMDD --product P"_qs,
    u"one-off day changes (臨時変更): a product's quantity on one day in place of the contract's"_qs, runChanges});

} // namespace
