/*
 * Runs the batch command stops, with three actions on the delivery stops of the year database. add
 * checks a new stop with CheckStop and saves it, list prints the stops (optionally of one
 * customer), and delete removes a customer's stops starting on a date. RunBillingAction picks the
 * action by its name and supplies the Context. Refusals leave as BatchRefusal, which main turns
 * into ExitRefused.
 */
#include "billing/StoppedLines.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "framework/ProductCodes.h"
#include "masters/DeliveryStops.h"

#include <QTextStream>

#include <limits>

namespace {

int requiredCustomer(const BatchArgs &a)
{
    // Customer numbers start at 1; 0 and negatives are refused.
    return a.requiredNumber(u"customer"_qs, 1, std::numeric_limits<int>::max());
}

// One line per stop: a note stored before notes were checked for control characters has
// them shown as blanks.
QString describe(const DeliveryStop &s)
{
    // Blanks replace the characters on a copy; the stop's own note is unchanged.
    QString note = s.note;
    for (QChar &c : note)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            c = u' ';
    // The first arg fills %1 and the four strings then fill %2..%5 in one call. An empty product
    // reads as all products and an empty note adds nothing, e.g. "customer 12 2024-08-01 to
    // 2024-08-05 all products".
    return u"customer %1 %2 to %3 %4%5"_qs.arg(s.customer)
        .arg(s.first.toString(Qt::ISODate), s.last.toString(Qt::ISODate),
             s.product.isEmpty() ? u"all products"_qs : u"product "_qs + s.product,
             note.isEmpty() ? QString() : u" ("_qs + note + u')');
}

int add(Context &ctx, const QStringList &args, QTextStream &out)
{
    const BatchArgs a(args, {u"customer"_qs, u"from"_qs, u"to"_qs, u"product"_qs, u"note"_qs});
    DeliveryStop stop;
    stop.customer = requiredCustomer(a);
    stop.first = a.requiredDate(u"from"_qs);
    stop.last = a.requiredDate(u"to"_qs);
    // A blank --product is the same as none: the stop covers all products.
    if (const std::optional<QString> p = a.text(u"product"_qs); p && !p->trimmed().isEmpty())
        stop.product = ProductCodeKey(p->trimmed());
    stop.note = a.text(u"note"_qs).value_or(QString()).trimmed();
    // The stop is checked before it is saved; a problem's message becomes the refusal and nothing
    // is written.
    if (const std::optional<StopProblem> problem = CheckStop(ctx.YearDatabase, stop))
        throw BatchRefusal{problem->message};
    SaveStop(ctx.YearDatabase, stop);
    out << "stop added: " << describe(stop);
    // Counted after saving; those slip lines are only reported, never removed here.
    if (const int lines = LinesInStop(ctx.YearDatabase, stop); lines > 0)
        out << "; " << lines << " slip lines already made on those days stay (take them out in the stops window)";
    out << '\n';
    return 0;
}

int list(Context &ctx, const QStringList &args, QTextStream &out)
{
    const BatchArgs a(args, {u"customer"_qs});
    // Without --customer, the value 0 goes to ReadStops.
    const int customer = a.number(u"customer"_qs, 1, std::numeric_limits<int>::max()).value_or(0);
    const std::vector<DeliveryStop> stops = ReadStops(ctx.YearDatabase, customer);
    for (const DeliveryStop &s : stops)
        out << describe(s) << '\n';
    out << stops.size() << " stops\n";
    return 0;
}

int remove(Context &ctx, const QStringList &args, QTextStream &out)
{
    const BatchArgs a(args, {u"customer"_qs, u"from"_qs, u"product"_qs});
    const int customer = requiredCustomer(a);
    const QDate first = a.requiredDate(u"from"_qs);
    // DeleteStops gets one of three cases: no --product gives nullopt, a blank one gives an empty
    // string, and a code gives its ProductCodeKey.
    std::optional<QString> product;
    if (const std::optional<QString> p = a.text(u"product"_qs))
        product = p->trimmed().isEmpty() ? QString() : ProductCodeKey(p->trimmed());
    const int deleted = DeleteStops(ctx.YearDatabase, customer, first, product);
    // Deleting nothing is a refusal, so the exit code tells the caller that no stop matched.
    if (deleted == 0)
        throw BatchRefusal{u"customer %1 has no stop from %2"_qs.arg(customer).arg(first.toString(Qt::ISODate))};
    out << "deleted " << deleted << " stop" << (deleted == 1 ? "" : "s") << " of customer " << customer << " from "
        << first.toString(Qt::ISODate) << '\n';
    return 0;
}

int runStops(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    return RunBillingAction(u"stops"_qs, dataDir, args, out, err, {{u"add"_qs, add}, {u"list"_qs, list}, {u"delete"_qs, remove}});
}

const BatchCommandRegistration registration(BatchCommand{
    u"stops"_qs,
    u"add --customer C --from YYYYMMDD --to YYYYMMDD [--product P] [--note TEXT] | list [--customer C] | "
    u"delete --customer C --from YYYYMMDD [--product P]"_qs,
    u"the delivery stops (留守止め): days on which a customer's contract delivers nothing"_qs, runStops});

} // namespace
