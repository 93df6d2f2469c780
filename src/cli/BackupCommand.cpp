/*
 * Registers the backup command. An optional --to target is checked for its name and folder, then
 * the store is opened only to learn its fiscal year and is closed again. BackupYearDatabase then
 * copies the year store, and the returned path is printed with the elapsed time.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"
#include "yearend/YearBackup.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

int runBackup(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"to"_qs});
    // RequiredOutputPath skips the kept-file check, so the target may replace an earlier backup;
    // without --to, an empty target is passed on.
    const QString target = a.has(u"to"_qs) ? RequiredOutputPath(a, u"to"_qs, u"backup"_qs) : QString();
    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        const int year = ctx.settings.FiscalYear;
        ctx.YearDatabase.close();
        QElapsedTimer timer;
        timer.start();
        const QString path = BackupYearDatabase(dataDir, year, target);
        out << "backup of " << year << " written to " << path << " (" << timer.elapsed() << " ms)\n";
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"backup"_qs, u"[--to FILE]"_qs,
    u"copy the year store into back<year>.MDB in its year folder (or FILE), replacing an earlier backup"_qs,
    runBackup});

} // namespace
