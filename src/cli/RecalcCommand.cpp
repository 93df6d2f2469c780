/*
 * Runs the batch command recalc: it reads the required month key, opens the billing store and
 * rebuilds that month's customer ledger with RecalcMonthSales. Progress is reported per ledger
 * group, then one summary line gives the counts and elapsed milliseconds. The work runs inside
 * RunBillingCommand, which receives err and the callable's result.
 */
#include "billing/LedgerRun.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

int runRecalc(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"month"_qs});
    // Month keys run 0..12; requiredNumber refuses anything outside.
    const int month = a.requiredNumber(u"month"_qs, 0, 12);
    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        // The timer starts after the store is opened, so the reported milliseconds cover only the
        // recalculation and its report.
        QElapsedTimer timer;
        timer.start();
        ProgressLines groups(out, u"ledger groups"_qs);
        const RecalcResult r = RecalcMonthSales(ctx, month, {{}, groups.callback()});
        out << "recalculated month " << month << ": " << r.linesFlagged << " lines posted again in " << r.run.groups
            << " groups, " << r.headersDeleted << " ledger headers rebuilt, " << r.headersRestored
            << " without lines in the month restored (" << timer.elapsed() << " ms)\n";
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"recalc"_qs, u"--month M"_qs,
    u"rebuild the customer ledger of month key M (0-12) from its slips (売上再集計)"_qs, runRecalc});

} // namespace
