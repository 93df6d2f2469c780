#include "store/Database.h"
#include "store/OutputGuard.h"
#include "store/YearStore.h"
#include "support/TempStore.h"
#include "support/StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// An office with the 2010 store, a 2011 store, the files kept beside the 2010 one, a backup
// the program made, an unmarked copy under the backup's name, another program's database and
// a plain file.
class OutputGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RONDO_STORE_FILES_ONLY();
        QDir office(store.dataDir());
        office.mkdir(u"2011"_qs);
        ASSERT_TRUE(QFile::copy(store.databasePath(), path(u"2011/MASTER.MDB")));
        {
            Database next;
            next.open(path(u"2011/MASTER.MDB"));
            next.execute(u"UPDATE Com SET SKai = '20110401', EKai = '20120331'"_qs);
        }
        store.db().backupTo(path(u"2010/back2010.MDB"), BackupMark());
        store.db().backupTo(path(u"usb-2010.db"), BackupMark());
        ASSERT_TRUE(QFile::copy(store.databasePath(), path(u"2010/MASTER.BAK")));
        ASSERT_TRUE(QFile::copy(path(u"2011/MASTER.MDB"), path(u"usb-2011.db")));
        ASSERT_TRUE(QFile::copy(store.databasePath(), path(u"copy-2010.db")));
        MakeForeignDatabase(path(u"other.sqlite"));
        writeFile(u"notes.txt", "a note");
        ASSERT_TRUE(QFile::link(path(u"2010"), path(u"link-to-2010")));
        ASSERT_TRUE(QFile::link(store.databasePath(), path(u"store-link.pdf")));
        ASSERT_TRUE(QFile::link(path(u"2010/MASTERN.MDB"), path(u"dangling.pdf")));
    }

    QString path(const char16_t *relative) const { return QDir(store.dataDir()).filePath(QString::fromUtf16(relative)); }

    void writeFile(const char16_t *relative, const QByteArray &bytes)
    {
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TempStore store;
};

struct PathCase
{
    const char16_t *path;     // under the office folder
    bool documentAllowed;     // a PDF or CSV may be written there
    bool backupOf2010Allowed; // a backup of the 2010 store may be written there
};

} // namespace

TEST_F(OutputGuardTest, RefusesEveryFileTheProgramKeepsAndAnyOtherDatabase)
{
    const QString relativeStore =
        QDir::current().relativeFilePath(store.databasePath()).replace(u"/2010/"_qs, u"/2010/../2010/"_qs);
    const PathCase cases[] = {
        {u"2010/MASTER.MDB", false, false},
        {u"2010/master.mdb", false, false},          // names are matched without regard to case
        {u"NENDO", false, false},
        {u"2010/MASTER.BAK", false, false},
        {u"2010/MASTERN.MDB", false, false},         // not there, still the compaction's name
        {u"2010/MASTER.MDB-journal", false, false},
        {u"2010/MASTER-20100501-120000.MDB", false, false},
        {u"2011/MASTER.MDB", false, false},          // another year's store
        {u"2012/MASTER.MDB", false, false},          // a store that is not made yet
        {u"link-to-2010/MASTER.MDB", false, false},  // a link to the year folder
        {u"store-link.pdf", false, false},           // a link to the store under another name
        {u"dangling.pdf", false, false},             // a link to a kept name not there yet
        {u"2010", false, false},                     // a folder
        {u"other.sqlite", false, false},             // another program's database
        {u"copy-2010.db", false, false},             // a copy of the store, no backup of the program
        {u"usb-2011.db", false, false},              // a store of another year
        {u"usb-2010.db", false, true},               // a backup of 2010 the program made
        {u"2010/back2010.MDB", false, true},         // the backup beside the store
        {u"2010/back2009.MDB", false, true},         // a backup's name not there yet
        {u"notes.txt", true, true},
        {u"list.pdf", true, true},
        {u"link-to-2010/list.pdf", true, true},
    };
    for (const PathCase &c : cases) {
        const QString target = path(c.path);
        SCOPED_TRACE(target.toStdString());
        const QString document = OutputFileRefusal(target);
        const QString backup = BackupFileRefusal(target, 2010);
        EXPECT_EQ(document.isEmpty(), c.documentAllowed) << document.toStdString();
        EXPECT_EQ(backup.isEmpty(), c.backupOf2010Allowed) << backup.toStdString();
        if (!document.isEmpty()) {
            EXPECT_TRUE(document.contains(QString::fromUtf16(c.path).section(u'/', -1))) << document.toStdString();
        }
    }
    EXPECT_FALSE(OutputFileRefusal(relativeStore).isEmpty());
    EXPECT_FALSE(BackupFileRefusal(relativeStore, 2010).isEmpty());
    // A backup of another year may not replace the 2010 backups.
    EXPECT_FALSE(BackupFileRefusal(path(u"usb-2010.db"), 2011).isEmpty());
    EXPECT_FALSE(BackupFileRefusal(path(u"2010/back2010.MDB"), 2011).isEmpty());
}

// A database that another program holds with a write lock is still refused.
TEST_F(OutputGuardTest, ALockedDatabaseIsStillADatabase)
{
    Database holder;
    holder.open(path(u"other.sqlite"));
    holder.executeScript(u"BEGIN EXCLUSIVE"_qs);
    EXPECT_FALSE(OutputFileRefusal(path(u"other.sqlite")).isEmpty());
    holder.executeScript(u"ROLLBACK"_qs);
}

TEST_F(OutputGuardTest, KeptNames)
{
    for (const char16_t *kept : {u"NENDO", u"nendo", u"MASTER.MDB", u"Master.mdb", u"MASTERN.MDB", u"MASTER.BAK",
                                 u"MASTER.MDB-journal", u"MASTER.MDB.new", u"MASTER-20260401-090000.MDB",
                                 u"back2010.MDB", u"BACK2010.mdb", u"back2010.MDB.tmp"})
        EXPECT_TRUE(IsKeptFileName(QString::fromUtf16(kept))) << QString::fromUtf16(kept).toStdString();
    for (const char16_t *free : {u"NENDO.pdf", u"master-list.pdf", u"backlog.csv", u"invoices.pdf", u"2010.csv"})
        EXPECT_FALSE(IsKeptFileName(QString::fromUtf16(free))) << QString::fromUtf16(free).toStdString();
}
