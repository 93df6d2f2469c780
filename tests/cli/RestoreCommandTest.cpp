/*
 * Checks the restore command against real store files. One test backs the store up, changes it,
 * and restores from the backup. The store must then hash the same as at backup time, and the
 * replaced working copy must be kept as one MASTER-*.MDB file that the output names. The other
 * test runs refused restores and checks that neither the store nor the year folder changes.
 */
#include "store/Database.h"
#include "support/BatchRun.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(RestoreCommand, PutsTheBackupBackAndKeepsTheStoreAsItWas)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    store.db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {u"山田"_qs});
    ASSERT_EQ(BatchRun::run(store.dataDir(), {u"backup"_qs}).exitCode, 0);
    const QByteArray backedUp = StoreContentHash(store.databasePath());
    store.db().execute(u"DELETE FROM Tor"_qs);
    // This hash is the state the restore replaces, and it is later compared with the kept copy.
    const QByteArray worked = StoreContentHash(store.databasePath());
    // The test's own connection is closed before the batch run touches the store file.
    store.db().close();

    const QString backup = store.dataDir() + u"/2010/back2010.MDB"_qs;
    const BatchRun r = BatchRun::run(store.dataDir(), {u"restore"_qs, u"--from"_qs, backup});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"restored "_qs)) << r.out.toStdString();
    EXPECT_EQ(StoreContentHash(store.databasePath()), backedUp);
    // Exactly one kept file must exist; its name must appear in the output and its content must
    // equal the pre-restore state.
    const QStringList kept = QDir(store.dataDir() + u"/2010"_qs).entryList({u"MASTER-*.MDB"_qs}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(r.out.contains(kept.front())) << r.out.toStdString();
    EXPECT_EQ(StoreContentHash(store.dataDir() + u"/2010/"_qs + kept.front()), worked);
}

TEST(RestoreCommand, RefusalsGiveOneLineAndChangeNothing)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    const QString other = store.dataDir() + u"/other.db"_qs;
    MakeForeignDatabase(other);
    const QByteArray before = StoreContentHash(store.databasePath());
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{u"restore"_qs}, 2},
        {{u"restore"_qs, u"--from"_qs, store.dataDir() + u"/nothing.MDB"_qs}, 1},
        {{u"restore"_qs, u"--from"_qs, other}, 1},
        {{u"restore"_qs, u"--from"_qs, store.databasePath()}, 1},
    };
    for (const auto &c : cases) {
        const BatchRun r = BatchRun::run(store.dataDir(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
    // The folder check shows that a refused restore makes neither a kept copy nor any other file.
    EXPECT_EQ(StoreContentHash(store.databasePath()), before);
    EXPECT_EQ(QDir(store.dataDir() + u"/2010"_qs).entryList(QDir::Files), QStringList{u"MASTER.MDB"_qs});
}
