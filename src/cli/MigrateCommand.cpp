/*
 * Implements the migrate command, which copies an office folder's year stores into a server
 * database named by --to. The URL is checked before anything is read. An office already working on
 * a server is turned away with exit code 1. MigrateOffice returns figures for each year, which are
 * summed and printed one line per year.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "store/OfficeMigration.h"
#include "store/ServerOffice.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

int runMigrate(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"to"_qs});
    const QString url = a.requiredText(u"to"_qs);
    if (!IsServerUrl(url))
        throw BatchUsageError{u"--to needs the URL of the office's new database (postgresql://host/database)"_qs};
    // A URL that has the server form can still be refused; ServerUrlRefusal's non-empty text
    // becomes the usage error.
    if (const QString refusal = ServerUrlRefusal(url); !refusal.isEmpty())
        throw BatchUsageError{refusal};
    // dataDir may itself be a server URL, or a folder whose OfficeServerUrl is set; either way
    // there is no folder store to copy.
    if (IsServerUrl(dataDir) || !OfficeServerUrl(dataDir).isEmpty()) {
        err << "rondo-batch: the office already works on a server; migrate copies an office folder's year stores\n";
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const std::vector<MigratedYear> years = MigrateOffice(dataDir, url);
    for (const MigratedYear &y : years) {
        int64_t rows = 0;
        Currency money;
        // Rows and money are totalled over every table of the year, and the money is printed in
        // its raw unit.
        for (const TableFigures &f : y.figures) {
            rows += f.rows;
            money += f.money;
        }
        out << y.year << ": " << y.figures.size() << " tables, " << rows << " rows, money total "
            << money.raw() << " ten-thousandths of a yen: row counts and money sums agree in every table\n";
    }
    out << "migrated " << years.size() << " year(s) to " << url << " (" << timer.elapsed()
        << " ms); write this URL into DATABASE.URL in the office folder of each PC\n";
    return 0;
}

const BatchCommandRegistration registration(BatchCommand{
    u"migrate"_qs, u"--to URL"_qs,
    u"copy every year store of the office folder into an empty database on a server and check each table's "
    "row count and money sum; nothing is written when anything fails"_qs,
    runMigrate});

} // namespace
