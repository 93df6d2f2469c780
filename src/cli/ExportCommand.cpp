/*
 * Registers export. The first argument names a master kind, and the rest choose a CSV file, an
 * Excel file or both. Paths are checked before the store opens. Each chosen writer then gets the
 * master in turn and is committed, and if a commit fails the files already committed are removed.
 */
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "masters/MasterFile.h"
#include "print/CsvWriter.h"
#include "print/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

const QString Kinds = u"customers, products, patterns or contracts"_qs;

MasterKind kindOf(const QStringList &args)
{
    // The kind must come first, so "export --csv x" is refused with the list of kinds instead of
    // being parsed as options.
    if (args.isEmpty() || args.front().startsWith(u"--"_qs))
        throw BatchUsageError{u"name what to export: "_qs + Kinds};
    const std::optional<MasterKind> kind = MasterKindOfName(args.front());
    if (!kind)
        throw BatchUsageError{u"cannot export '"_qs + args.front() + u"' ("_qs + Kinds + u")"_qs};
    return *kind;
}

int runExport(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const MasterKind kind = kindOf(args);
    const BatchArgs a(args.mid(1), {u"csv"_qs, u"xlsx"_qs});
    const auto optionalPath = [&a](const QString &option, const QString &name) {
        return a.has(option) ? std::optional(RequiredDocumentPath(a, option, name)) : std::nullopt;
    };
    const std::optional<QString> csvPath = optionalPath(u"csv"_qs, u"CSV"_qs);
    const std::optional<QString> xlsxPath = optionalPath(u"xlsx"_qs, u"Excel"_qs);
    if (!csvPath && !xlsxPath)
        throw BatchUsageError{u"give the file to write: --csv FILE or --xlsx FILE"_qs};
    // The paths are compared in absolute form, so "a.csv" and "./a.csv" count as the same file.
    if (csvPath && xlsxPath && QFileInfo(*csvPath).absoluteFilePath() == QFileInfo(*xlsxPath).absoluteFilePath())
        throw BatchUsageError{u"--csv and --xlsx must name different files"_qs};

    Context ctx;
    OpenStoreForBatch(ctx, dataDir);
    std::unique_ptr<CsvWriter> csv = csvPath ? std::make_unique<CsvWriter>(*csvPath) : nullptr;
    std::unique_ptr<XlsxWriter> xlsx = xlsxPath ? std::make_unique<XlsxWriter>(*xlsxPath, MasterKindTitle(kind)) : nullptr;
    QStringList written;
    int rows = 0;
    // CSV is written before Excel; a null writer is skipped, so only the chosen files are written.
    for (const auto &[file, path] : {std::pair<TableWriter *, std::optional<QString>>{csv.get(), csvPath},
                                     {xlsx.get(), xlsxPath}}) {
        if (!file)
            continue;
        // ExportMaster runs once per writer, and rows keeps the count from the last one, which is
        // the count printed.
        rows = ExportMaster(ctx.YearDatabase, kind, *file);
        if (!file->commit()) {
            for (const QString &done : written)
                QFile::remove(done);   // every file or none
            err << "rondo-batch: " << file->errorString() << '\n';
            return ExitStoreFailed;
        }
        written << QFileInfo(*path).absoluteFilePath();
    }
    out << MasterKindName(kind) << ": " << rows << " rows to " << written.join(u" and "_qs) << '\n';
    return ExitDone;
}

const BatchCommandRegistration registration(BatchCommand{
    u"export"_qs, u"customers|products|patterns|contracts [--csv FILE] [--xlsx FILE]"_qs,
    u"write the customers, products, delivery patterns or contract lines with the screens' captions as headers "
    "into a CSV file (UTF-8 with BOM) or an Excel file"_qs,
    runExport});

} // namespace
