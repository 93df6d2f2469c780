#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "yearend/AnnualUpdate.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

int runAnnualUpdate(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"closing-day"_qs}, {u"start-new-year"_qs});
    AnnualUpdateRequest request;
    request.closingDay = a.requiredNumber(u"closing-day"_qs, 1, 31);
    request.startNewYear = a.has(u"start-new-year"_qs);
    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        request.oldYear = ctx.settings.FiscalYear;
        const bool marker = ctx.YearMarkerPresent;
        ctx.YearDatabase.close();

        QElapsedTimer timer;
        timer.start();
        const AnnualUpdateResult r = RunAnnualUpdate(dataDir, marker, request);
        out << "annual update " << request.oldYear << " -> " << r.newYear << ", closing day " << request.closingDay
            << ": " << (r.storeCreated ? "new store " : "store ") << r.storePath << ", " << r.balancesCarried
            << " balances carried, " << r.headersAdded << " headers, " << r.monthRowsAdded << " month rows and "
            << r.openingRowsAdded << " opening rows added";
        if (request.startNewYear) {
            out << (r.newYearStarted ? ", new year started" : ", new year already started");
            if (r.markerWritten)
                out << ", NENDO " << r.newYear;
        }
        out << " (" << timer.elapsed() << " ms)\n";
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"annual-update"_qs, u"--closing-day D [--start-new-year]"_qs,
    u"carry the balances of closing day D into the next year's store (made on the first run); "
    "--start-new-year moves the company and NENDO on to the new year"_qs,
    runAnnualUpdate});

} // namespace
