/*
 * Holds what the billing commands share: a store opener, a progress printer that reports by
 * tenths, and wrappers that turn core exceptions into exit codes and dispatch a command's named
 * action.
 */
#include "cli/BillingBatchSupport.h"

#include "cli/BatchCommand.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/StoreError.h"

#include <QTextStream>

#include <stdexcept>

void OpenBillingStore(Context &ctx, const QString &dataDir)
{
    OpenStoreForBatch(ctx, dataDir);
}

ProgressLines::ProgressLines(QTextStream &out, QString what)
    : m_out(out)
    , m_what(std::move(what))
{
}

void ProgressLines::operator()(int done, int total)
{
    // A zero or negative total prints nothing, which also avoids dividing by zero.
    if (total <= 0)
        return;
    // The long long keeps done*10 from overflowing. For example, 37 of 120 gives tenth 3. A line
    // prints only when the tenth changes, and never in the first tenth unless done equals total
    // (then tenth is 10).
    const int tenth = static_cast<int>(static_cast<long long>(done) * 10 / total);
    if (tenth == m_lastTenth || (done != total && tenth == 0))
        return;
    m_lastTenth = tenth;
    m_out << "  " << m_what << ' ' << done << '/' << total << '\n' << Qt::flush;
}

std::function<void(int, int)> ProgressLines::callback()
{
    return [this](int done, int total) { (*this)(done, total); };
}

int RunBillingCommand(QTextStream &err, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const StoreError &) {
        throw;
    } catch (const std::invalid_argument &e) {
        err << "rondo-batch: " << QString::fromStdString(e.what()) << '\n';
        return ExitRefused;
    } catch (const std::exception &e) {
        err << "rondo-batch: " << QString::fromStdString(e.what()) << '\n';
        return ExitStoreFailed;
    }
}

int RunBillingAction(const QString &command, const QString &dataDir, const QStringList &args, QTextStream &out,
                     QTextStream &err, const std::vector<BillingAction> &actions)
{
    QStringList names;
    for (const BillingAction &a : actions)
        names << a.first;
    // This needs at least one action. For example, add, list and delete become "add, list or
    // delete", while a single action is just its name.
    const QString last = names.takeLast();
    const QString choice = names.isEmpty() ? last : names.join(u", "_qs) + u" or "_qs + last;
    if (args.isEmpty())
        throw BatchUsageError{u"%1 needs %2"_qs.arg(command, choice)};
    // Only the first argument picks the action, and the body gets the rest. The store is opened
    // only after a name matches.
    for (const BillingAction &a : actions) {
        if (a.first != args.first())
            continue;
        return RunBillingCommand(err, [&] {
            Context ctx;
            OpenBillingStore(ctx, dataDir);
            return a.second(ctx, args.mid(1), out);
        });
    }
    throw BatchUsageError{u"unknown %1 action '%2' (%3)"_qs.arg(command, args.first(), choice)};
}
