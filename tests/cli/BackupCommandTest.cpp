/*
 * Runs the backup command on a temporary fiscal-2010 store and reads customer 1's name back out of
 * the copy, which shows that each run writes the current data. The default target is back2010.MDB
 * in the year folder, and each run overwrites it. An explicit --to target is replaced only when it
 * is a backup of the same year. A folder without the year marker is refused, and nothing is
 * written.
 */
#include "store/Database.h"
#include "store/YearStore.h"
#include "support/BatchRun.h"
#include "support/TempStore.h"
#include "support/StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opens a new connection on each call, so each check reads the file as the separate batch process
// left it.
QString customerName(const QString &path)
{
    Database db;
    db.open(path);
    return db.scalar(u"SELECT Namae FROM Tor WHERE Code = 1"_qs).toString();
}

} // namespace

TEST(BackupCommand, WritesBackBesideTheStoreAndOverwritesIt)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    const QString backup = store.dataDir() + u"/2010/back2010.MDB"_qs;
    // Two passes with different names. The second pass must overwrite the first backup, so the
    // name expected in the copy is always the one just inserted.
    for (const QString &name : {u"山田"_qs, u"田中"_qs}) {
        store.db().execute(u"DELETE FROM Tor"_qs);
        store.db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {name});
        const BatchRun r = BatchRun::run(store.dataDir(), {u"backup"_qs});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(u"back2010.MDB"_qs)) << r.out.toStdString();
        EXPECT_EQ(customerName(backup), name);
    }
    // Sorted so the comparison does not depend on directory order. Exactly two files means the
    // repeated backups left nothing else behind.
    QStringList files = QDir(store.dataDir() + u"/2010"_qs).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{u"MASTER.MDB"_qs, u"back2010.MDB"_qs}));

    // Another file, twice: the second backup replaces the first, which the program made.
    const QString other = store.dataDir() + u"/copy.db"_qs;
    for (int i = 0; i < 2; ++i) {
        const BatchRun to = BatchRun::run(store.dataDir(), {u"backup"_qs, u"--to"_qs, other});
        ASSERT_EQ(to.exitCode, 0) << to.err.toStdString();
    }
    // Both --to runs happen after the last loop pass, so the copy holds the second name.
    EXPECT_EQ(customerName(other), u"田中"_qs);
}

// A database that is no backup of this year is never replaced.
TEST(BackupCommand, RefusesADatabaseThatIsNoBackupOfTheYear)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    const QString foreign = store.dataDir() + u"/accounts.db"_qs;
    // The file has its own table t and no Tor table. After the refusal it must still look exactly
    // like that.
    MakeForeignDatabase(foreign);
    const BatchRun r = BatchRun::run(store.dataDir(), {u"backup"_qs, u"--to"_qs, foreign});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, u"rondo-batch: バックアップ先 "_qs + foreign
                         + u" は、2010年度のバックアップではないデータベースのファイルです。別のファイル名にしてください。 ("_qs
                         + foreign + u")\n"_qs);
    Database db;
    db.open(foreign);
    EXPECT_TRUE(db.hasTable(u"t"_qs));
    EXPECT_FALSE(db.hasTable(u"Tor"_qs));
}

TEST(BackupCommand, WithoutTheMarkerItFails)
{
    RONDO_STORE_FILES_ONLY();
    QTemporaryDir dir;
    {
        // The store lives only inside the block, long enough to copy its database. The run then
        // sees a fresh folder holding just Master.mdb.
        TempStore store;
        QFile::copy(store.databasePath(), dir.filePath(u"Master.mdb"_qs));
    }
    const BatchRun r = BatchRun::run(dir.path(), {u"backup"_qs});
    EXPECT_EQ(r.exitCode, 1);
    // Exactly one newline means the refusal is a single line. The listing after it shows that no
    // backup file was created.
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Master.mdb"_qs});
}
