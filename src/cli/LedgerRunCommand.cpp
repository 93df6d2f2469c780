/*
 * Implements the ledger-run command. It takes no options, opens the billing store and calls
 * ActionAfterWork to post the slip lines waiting for the ledger. It then reports the groups
 * posted, the groups skipped and the lines cleared.
 */
#include "billing/LedgerRun.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

int runLedger(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {});
    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        QElapsedTimer timer;
        timer.start();
        ProgressLines groups(out, u"ledger groups"_qs);
        // Only the progress callback is filled in; each progress line counts ledger groups while
        // the posting runs.
        const LedgerRunResult r = ActionAfterWork(ctx, -1, {{}, groups.callback()});
        out << "ledger run: " << r.groups << " groups posted";
        // Groups whose month falls outside 0 to 12 are counted apart and mentioned only when there
        // is at least one.
        if (r.groupsSkipped > 0)
            out << ", " << r.groupsSkipped << " groups with a month outside 0-12 not posted";
        out << ", " << r.linesCleared << " lines cleared (" << timer.elapsed() << " ms)\n";
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"ledger-run"_qs, QString(), u"post every slip line waiting for the ledger into the customer ledger"_qs, runLedger});

} // namespace
