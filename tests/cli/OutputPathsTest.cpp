#include "store/Database.h"
#include "support/BatchRun.h"
#include "support/TempStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("missing");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// The files of an office that no output may replace: the 2010 store, its marker, the
// compaction's MASTER.BAK and the 2011 store; and the folder links that reach them.
class OutputPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RONDO_STORE_FILES_ONLY();
        QDir office(store.dataDir());
        office.mkdir(u"2011"_qs);
        ASSERT_TRUE(QFile::copy(store.databasePath(), path(u"2011/MASTER.MDB"_qs)));
        {
            Database next;
            next.open(path(u"2011/MASTER.MDB"_qs));
            next.execute(u"UPDATE Com SET SKai = '20110401', EKai = '20120331'"_qs);
        }
        ASSERT_TRUE(QFile::copy(store.databasePath(), path(u"2010/MASTER.BAK"_qs)));
        ASSERT_TRUE(QFile::link(path(u"2010"_qs), path(u"link2010"_qs)));
        for (const QString &kept : keptFiles())
            hashes << fileHash(kept);
    }

    QString path(const QString &relative) const { return QDir(store.dataDir()).filePath(relative); }
    QStringList keptFiles() const
    {
        return {store.databasePath(), path(u"NENDO"_qs), path(u"2010/MASTER.BAK"_qs), path(u"2011/MASTER.MDB"_qs)};
    }
    QStringList folderEntries() const
    {
        QStringList all;
        for (const QString &folder : {u""_qs, u"2010"_qs, u"2011"_qs})
            for (const QString &e : QDir(path(folder)).entryList(QDir::Files | QDir::System, QDir::Name))
                all << folder + u'/' + e;
        return all;
    }

    TempStore store;
    QList<QByteArray> hashes;
};

} // namespace

// Every command that writes a file refuses every file the office keeps, however the path
// reaches it: one line, a non-zero exit, and no file changed or added.
TEST_F(OutputPathsTest, NoCommandWritesOverAFileTheOfficeKeeps)
{
    const QString relativeStore = QDir::current().relativeFilePath(store.databasePath());
    const QStringList targets = {
        store.databasePath(),                 // the store
        path(u"NENDO"_qs),                    // the marker
        path(u"2010/MASTER.BAK"_qs),          // the compaction's copy
        path(u"2011/MASTER.MDB"_qs),          // another year's store
        path(u"link2010/MASTER.MDB"_qs),      // through a link to the year folder
        relativeStore,                        // the same store by a relative path
    };
    const QStringList ok = {path(u"ok.pdf"_qs)};
    const struct
    {
        const char *name;
        QStringList before; // the arguments before the target
        QStringList after;
    } commands[] = {
        {"print --pdf", {u"print"_qs, u"sales-by-district"_qs, u"--month"_qs, u"6"_qs, u"--pdf"_qs}, {}},
        {"print --csv", {u"print"_qs, u"ledger-list"_qs, u"--pdf"_qs, ok.front(), u"--csv"_qs}, {}},
        {"print --xlsx", {u"print"_qs, u"ledger-list"_qs, u"--pdf"_qs, ok.front(), u"--xlsx"_qs}, {}},
        {"export --csv", {u"export"_qs, u"customers"_qs, u"--csv"_qs}, {}},
        {"export --xlsx", {u"export"_qs, u"contracts"_qs, u"--xlsx"_qs}, {}},
        {"invoices", {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--pdf"_qs}, {}},
        {"print-patterns", {u"print-patterns"_qs, u"--pdf"_qs}, {}},
        {"backup --to", {u"backup"_qs, u"--to"_qs}, {}},
    };
    const QStringList entries = folderEntries();
    for (const auto &c : commands) {
        for (const QString &target : targets) {
            SCOPED_TRACE(std::string(c.name) + " " + target.toStdString());
            const BatchRun r = BatchRun::run(store.dataDir(), c.before + QStringList{target} + c.after);
            EXPECT_NE(r.exitCode, 0);
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(u"別のファイル名にしてください。"_qs)) << r.err.toStdString();
            for (int i = 0; i < keptFiles().size(); ++i)
                EXPECT_EQ(fileHash(keptFiles()[i]), hashes[i]) << keptFiles()[i].toStdString();
            EXPECT_EQ(folderEntries(), entries);
        }
    }
}
