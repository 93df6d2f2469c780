/*
 * Runs the batch command restore: RestoreYearDatabase puts the backup named by --from in place of
 * the office's year store. The report says where the store went, when the backup was last written
 * and where the replaced store was kept.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "yearend/YearRestore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>

namespace {

int runRestore(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &)
{
    const BatchArgs a(args, {u"from"_qs});
    const QString from = a.requiredText(u"from"_qs);
    // Read from the backup file before the restore, and used only in the report.
    const QDateTime made = QFileInfo(from).lastModified();
    const RestoreResult r = RestoreYearDatabase(dataDir, from);
    out << "restored " << r.storePath << " from " << from << " (written " << made.toString(u"yyyy-MM-dd hh:mm"_qs)
        << ")";
    // An empty keptAside means there was no store to set aside.
    out << (r.keptAside.isEmpty() ? u"; there was no store to keep"_qs : u"; the store as it was is kept as "_qs + r.keptAside)
        << '\n';
    return 0;
}

const BatchCommandRegistration registration(BatchCommand{
    u"restore"_qs, u"--from FILE"_qs,
    u"put a backup of this office's year store back in place; the store as it was is kept beside it as "
    "MASTER-<date>-<time>.MDB"_qs,
    runRestore});

} // namespace
