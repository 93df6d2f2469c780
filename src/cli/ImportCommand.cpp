/*
 * Implements the import command. The first argument names the master kind and the remaining
 * arguments are parsed as options. The store is then opened and ImportMasterFile reads the file. A
 * refused report goes to the error stream as a count and one line per problem, and the command
 * exits with ExitRefused. Otherwise a summary line of counts, followed by one line per change,
 * goes to the output stream. The command registers itself through a namespace-scope
 * BatchCommandRegistration object.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "masters/MasterFile.h"

#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

const QString Kinds = u"customers, products, patterns or contracts"_qs;

int runImport(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The kind must come before any option, so a leading option counts as no kind named at all.
    if (args.isEmpty() || args.front().startsWith(u"--"_qs))
        throw BatchUsageError{u"name what to import: "_qs + Kinds};
    const std::optional<MasterKind> kind = MasterKindOfName(args.front());
    if (!kind)
        throw BatchUsageError{u"cannot import '"_qs + args.front() + u"' ("_qs + Kinds + u")"_qs};
    // Options are parsed from the arguments after the kind: --file takes a value and --dry-run is
    // a flag with none.
    const BatchArgs a(args.mid(1), {u"file"_qs}, {u"dry-run"_qs});
    const QString path = a.requiredText(u"file"_qs);
    const bool dryRun = a.has(u"dry-run"_qs);

    Context ctx;
    OpenStoreForBatch(ctx, dataDir);
    const ImportReport report = ImportMasterFile(ctx.YearDatabase, ctx.settings, *kind, path, dryRun);
    const QString file = QFileInfo(path).fileName();
    // A refused report means nothing was written, so only its problems are listed, with "problem"
    // singular for exactly one.
    if (report.refused()) {
        err << "rondo-batch: " << file << ": " << report.problems.size()
            << (report.problems.size() == 1 ? " problem" : " problems") << ", nothing written\n";
        for (const ImportProblem &p : report.problems)
            err << "  " << ImportProblemText(p) << '\n';
        return ExitRefused;
    }
    // The tail says ", written" when the report wrote, names the dry run when only reporting, and
    // is empty otherwise.
    out << MasterKindName(*kind) << ": " << file << " (" << report.encoding << "), " << report.rows << " rows: "
        << report.added() << " to add, " << report.changed() << " to change, " << report.unchanged << " unchanged"
        << (report.written ? ", written" : dryRun ? " (dry run: nothing written)" : "") << '\n';
    for (const ImportChange &c : report.changes)
        out << "  " << ImportChangeText(c) << '\n';
    return ExitDone;
}

const BatchCommandRegistration registration(BatchCommand{
    u"import"_qs, u"customers|products|patterns|contracts --file FILE [--dry-run]"_qs,
    u"read customers, products, delivery patterns or contract lines from a CSV file (UTF-8 or Shift-JIS, headers as "
    "export writes them) through the screens' checks: an existing code is replaced, a new one added; any bad row "
    "refuses the whole file; --dry-run only reports what would be added and changed"_qs,
    runImport});

} // namespace
