/*
 * Registers compact. It opens the store directly with OpenStoreForBatch rather than inside
 * RunBillingCommand, so its exceptions go straight to rondo-batch's own handling. It compacts the
 * year database and reports in one way for a server store and in another for a file store.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/YearStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

int runCompact(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &)
{
    // No options are declared, so any argument is a usage error.
    const BatchArgs a(args, {});
    Context ctx;
    OpenStoreForBatch(ctx, dataDir);
    const QString path = ctx.YearDatabase.path();
    // This is the file size before compaction; it is printed only for a file store, next to the
    // size after.
    const qint64 before = QFileInfo(path).size();
    QElapsedTimer timer;
    timer.start();
    if (ctx.YearDatabase.isServer()) {
        // The schema name is read before compacting, for the message.
        const QString schema = ctx.YearDatabase.schema();
        CompactYearDatabase(ctx.YearDatabase);
        out << "compacted " << schema << " of " << path << " on the server (VACUUM ANALYZE, " << timer.elapsed()
            << " ms)\n";
        return 0;
    }
    CompactYearDatabase(ctx.YearDatabase);
    out << "compacted " << path << ": " << before << " -> " << QFileInfo(path).size()
        << " bytes, the previous file kept as MASTER.BAK (" << timer.elapsed() << " ms)\n";
    return 0;
}

const BatchCommandRegistration registration(BatchCommand{
    u"compact"_qs, QString(), u"compact the year store; the previous file stays as MASTER.BAK"_qs, runCompact});

} // namespace
