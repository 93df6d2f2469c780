/*
 * Registers the annual-update command, which parses its options before it touches the store. It
 * opens the store only to learn the default old year and whether the year marker is present, then
 * closes it. The year-end steps then work from the office folder, the marker flag and the request.
 * CheckAnnualUpdate can refuse outright, and unless --force is given FindNewYearStartDoubts can
 * refuse as well; only after both checks does RunAnnualUpdate run, and its counts are printed on
 * one line with the elapsed time.
 */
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
    // closing-day and year take values, while start-new-year and force are switches; any other
    // option is a usage error, raised before the store is opened.
    const BatchArgs a(args, {u"closing-day"_qs, u"year"_qs}, {u"start-new-year"_qs, u"force"_qs});
    AnnualUpdateRequest request;
    request.closingDay = a.requiredNumber(u"closing-day"_qs, 1, 31);
    request.startNewYear = a.has(u"start-new-year"_qs);
    request.startAnyway = a.has(u"force"_qs);
    // This is optional and range-checked only when typed; when it is absent, the open store's
    // fiscal year is used below.
    const std::optional<int> year = a.number(u"year"_qs, 1900, 9997);
    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        // The old year and the marker are read while the store is open; the year database is then
        // closed, and the checks and the run get the folder path instead of this Context.
        request.oldYear = year.value_or(ctx.settings.FiscalYear);
        const bool marker = ctx.YearMarkerPresent;
        ctx.YearDatabase.close();

        // A non-empty reason is a refusal: it is printed on one line, the command ends with
        // ExitRefused, and nothing is run.
        if (const QString reason = CheckAnnualUpdate(dataDir, marker, request); !reason.isEmpty()) {
            err << "rondo-batch: " << reason << '\n';
            return ExitRefused;
        }
        if (!request.startAnyway) {
            if (const NewYearStartDoubts doubts = FindNewYearStartDoubts(dataDir, marker, request); doubts.any()) {
                // The doubts text may span several lines; its newlines become spaces so the
                // refusal stays one line on err.
                err << "rondo-batch: " << doubts.text(request).replace(u'\n', u' ')
                    << " (--force starts the new year all the same)\n";
                return ExitRefused;
            }
        }

        QElapsedTimer timer;
        timer.start();
        // The timer covers only the run itself, not the two checks before it.
        const AnnualUpdateResult r = RunAnnualUpdate(dataDir, marker, request);
        out << "annual update " << request.oldYear << " -> " << r.newYear << ", closing day " << request.closingDay
            << ": " << (r.storeCreated ? "new store " : "store ") << r.storePath << ", " << r.balancesCarried
            << " balances carried, " << r.headersAdded << " headers, " << r.monthRowsAdded << " month rows and "
            << r.openingRowsAdded << " opening rows added";
        // The new-year part is reported only when it was asked for; newYearStarted false is
        // printed as the store having started the year already, and NENDO is printed only when the
        // marker was written.
        if (request.startNewYear) {
            out << (r.newYearStarted ? ", new year started" : ", new year already started in the store");
            if (r.markerWritten)
                out << ", NENDO " << r.newYear;
        }
        out << " (" << timer.elapsed() << " ms)\n";
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"annual-update"_qs, u"--closing-day D [--year OLD] [--start-new-year [--force]]"_qs,
    u"carry the balances of closing day D into the next year's store (made on the first run); OLD is the year "
    "closed (default: the open store's); --start-new-year moves the company and NENDO on to the new year, once, "
    "and only when every closing day is carried (--force: all the same)"_qs,
    runAnnualUpdate});

} // namespace
