/*
 * Implements the init command, which builds a new fiscal-year store from command-line options. The
 * options are collected into NewStoreOptions. StoreInit::check may refuse them with a reason
 * before StoreInit::create runs. The created path, the chosen settings and the elapsed time are
 * then reported.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "store/StoreInit.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <limits>

namespace {

int runInit(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &)
{
    const BatchArgs a(args, {u"year"_qs, u"start-month"_qs, u"closing-day"_qs, u"company"_qs, u"demo"_qs, u"seed"_qs});
    NewStoreOptions o;
    o.year = a.requiredNumber(u"year"_qs, 1900, 9998);
    o.startMonth = a.requiredNumber(u"start-month"_qs, 1, 12);
    // Optional values fall back to defaults: closing day 31, an empty company name, no demo
    // customers and seed 1.
    o.closingDay = a.number(u"closing-day"_qs, 1, 31).value_or(31);
    o.company = a.text(u"company"_qs).value_or(QString());
    o.demoCustomers = a.number(u"demo"_qs, 0, 1000000).value_or(0);
    // The seed is bounded to 0..INT_MAX, so the cast to uint32_t never sees a negative value.
    o.seed = static_cast<uint32_t>(a.number(u"seed"_qs, 0, std::numeric_limits<int>::max()).value_or(1));

    const QString reason = StoreInit::check(dataDir, o);
    if (!reason.isEmpty())
        throw BatchRefusal{reason};
    // The notice is flushed before creation starts, so it shows before the demo customers are
    // built rather than with the final line.
    if (o.demoCustomers > 0)
        out << "creating the " << o.year << " store with " << o.demoCustomers << " demo customers...\n" << Qt::flush;
    QElapsedTimer timer;
    timer.start();
    const QString path = StoreInit::create(dataDir, o);
    out << "created " << path << " (fiscal year " << o.year << " from month " << o.startMonth << ", closing day "
        << o.closingDay;
    if (o.demoCustomers > 0)
        out << ", " << o.demoCustomers << " demo customers, seed " << o.seed;
    out << ") in " << timer.elapsed() << " ms\n";
    return 0;
}

const BatchCommandRegistration registration(BatchCommand{
    u"init"_qs,
    u"--year Y --start-month M [--closing-day D] [--company NAME] [--demo N] [--seed S]"_qs,
    u"create the fiscal-year store (NENDO, year folder, MASTER.MDB), optionally with a demo business"_qs,
    runInit});

} // namespace
