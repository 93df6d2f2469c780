/*
 * Runs the batch program's export and import commands for master files against a demo store of 12
 * customers. The fixture's batch helper runs the program on the store's data folder without a
 * display. path places files in a temporary folder, and hash digests every table of the store with
 * TablesHash. Tests take a hash before a dry run or a refused import and compare it afterwards to
 * show that nothing was written.
 */
#include "framework/CsvText.h"
#include "print/CsvWriter.h"
#include "support/BatchRun.h"
#include "support/ServerTestDatabase.h"
#include "support/StoreFiles.h"
#include "support/DemoStore.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MasterFileCommands : public ::testing::Test
{
protected:
    BatchRun batch(const QStringList &args) { return BatchRun::run(store.dataDir(), args, BatchRun::Display::None); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Covers every table the database lists, so a write to any of them changes the result.
    QByteArray hash() { return TablesHash(store.db(), store.db().tables()); }

    // DemoTempStoreOptions(12) gives the store the 12 customers that the export counts.
    TempStore store{DemoTempStoreOptions(12)};
    QTemporaryDir dir;
};

} // namespace

// Export to CSV and Excel at once, then the CSV changed in a spreadsheet and saved as CP932:
// the dry run lists the change and writes nothing, the import writes it.
TEST_F(MasterFileCommands, ExportThenImportTheChangedFile)
{
    const BatchRun exported = batch({u"export"_qs, u"customers"_qs, u"--csv"_qs, path(u"c.csv"_qs), u"--xlsx"_qs,
                                     path(u"c.xlsx"_qs)});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.startsWith(u"customers: 12 rows to "_qs)) << exported.out.toStdString();
    const XlsxContent book = ReadXlsx(path(u"c.xlsx"_qs));
    ASSERT_TRUE(book.problem.isEmpty());
    // 12 data rows plus the header row give 13.
    EXPECT_EQ(book.rows.size(), 13u);

    QFile csv(path(u"c.csv"_qs));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The exported bytes are decoded to text before being split into records with their file line
    // numbers.
    const CsvRecords records = SplitCsvRecords(DecodeCsvBytes(csv.readAll()).text);
    csv.close();
    // records[1] is the first record after the header, customer 1's row; field 3 holds the name
    // the import is to change.
    const QString oldName = records.records[1].fields[3];
    QStringList lines;
    for (const CsvRecord &r : records.records) {
        // Blank records are dropped, so the rewritten file holds only the header and the 12 rows.
        if (r.isBlank())
            continue;
        QStringList fields = r.fields;
        // row counts file lines from 1, so row 2 is the same record as records[1].
        if (r.row == 2)
            fields[3] = u"山本牛乳店"_qs;
        for (QString &f : fields)
            f = CsvWriter::quoted(f);
        lines << fields.join(u',');
    }
    const QString text = lines.join(u"\r\n"_qs) + u"\r\n"_qs;
    QFile changed(path(u"changed.csv"_qs));
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    // The file is encoded as CP932, and the import reports it as Shift-JIS.
    changed.write(QStringEncoder("CP932").encode(text));
    changed.close();

    const QByteArray before = hash();
    const BatchRun dry = batch({u"import"_qs, u"customers"_qs, u"--file"_qs, path(u"changed.csv"_qs), u"--dry-run"_qs});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(u"(Shift-JIS), 12 rows: 0 to add, 1 to change, 11 unchanged (dry run: nothing written)"_qs))
        << dry.out.toStdString();
    // The change line names the file line, the code, the new name, and the field's old and new
    // values.
    EXPECT_TRUE(dry.out.contains(u"変更 2行目 コード 1 山本牛乳店（名称: "_qs + oldName + u" → 山本牛乳店）"_qs))
        << dry.out.toStdString();
    // The dry run left every table as it was.
    EXPECT_EQ(hash(), before);

    const BatchRun real = batch({u"import"_qs, u"customers"_qs, u"--file"_qs, path(u"changed.csv"_qs)});
    ASSERT_EQ(real.exitCode, 0) << real.err.toStdString();
    EXPECT_TRUE(real.out.contains(u", written"_qs)) << real.out.toStdString();
    // The real import stored the new name in Tor.Namae for customer 1.
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tor WHERE Code = 1"_qs).toString(), u"山本牛乳店"_qs);
}

// A refused file: every bad row on its own line, exit 3 and nothing written; wrong command
// lines are usage errors; no export writes over a file the office keeps.
TEST_F(MasterFileCommands, RefusalsAndUsage)
{
    QFile bad(path(u"bad.csv"_qs));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("コード,名称,請求締日,色\r\n1,a,5,\r\n");
    bad.close();
    const QByteArray before = hash();
    const BatchRun unknown = batch({u"import"_qs, u"customers"_qs, u"--file"_qs, path(u"bad.csv"_qs)});
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_EQ(unknown.err, u"rondo-batch: bad.csv: 1 problem, nothing written\n"
                           "  1行目 色: 列「色」は得意先のファイルにない項目です。\n"_qs);

    // Truncate replaces the earlier contents instead of writing over only their start.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("コード,請求締日\r\n1,35\r\n2,5\r\n3,-1\r\n");
    bad.close();
    const BatchRun rows = batch({u"import"_qs, u"customers"_qs, u"--file"_qs, path(u"bad.csv"_qs)});
    EXPECT_EQ(rows.exitCode, 3);
    EXPECT_EQ(rows.err, u"rondo-batch: bad.csv: 2 problems, nothing written\n"
                        "  2行目 請求締日: 請求締日は0～31の範囲で入力してください。\n"
                        "  4行目 請求締日: 請求締日は0～31の範囲で入力してください。\n"_qs);
    // Neither refused import wrote anything.
    EXPECT_EQ(hash(), before);

    const struct
    {
        const char *name;
        QStringList args;
    } usage[] = {
        {"no kind", {u"export"_qs, u"--csv"_qs, path(u"x.csv"_qs)}},
        {"unknown kind", {u"export"_qs, u"staff"_qs, u"--csv"_qs, path(u"x.csv"_qs)}},
        {"no file", {u"export"_qs, u"products"_qs}},
        {"one file twice", {u"export"_qs, u"products"_qs, u"--csv"_qs, path(u"x"_qs), u"--xlsx"_qs, path(u"x"_qs)}},
        {"import without --file", {u"import"_qs, u"products"_qs}},
        {"the store as output", {u"export"_qs, u"products"_qs, u"--xlsx"_qs, store.databasePath()}},
        {"the marker as output", {u"export"_qs, u"patterns"_qs, u"--csv"_qs, store.dataDir() + u"/NENDO"_qs}},
    };
    // Each usage error must exit with 2 and write a single line to stderr.
    for (const auto &u : usage) {
        // On the server the store is no file a command could be given as its output.
        if (ServerTestDatabase::enabled() && u.args.contains(store.databasePath()))
            continue;
        const BatchRun r = batch(u.args);
        EXPECT_EQ(r.exitCode, 2) << u.name << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << u.name << ": " << r.err.toStdString();
    }
    // No usage case created x.csv, and the tables are still as they were hashed before the first
    // refusal.
    EXPECT_FALSE(QFile::exists(path(u"x.csv"_qs)));
    EXPECT_EQ(hash(), before);
}
