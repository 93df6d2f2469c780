/*
 * Runs compact on a temporary fiscal-2010 store holding one customer. It checks that the previous
 * file is kept as MASTER.BAK beside the new MASTER.MDB and that the customer survives the rewrite.
 */
#include "store/Database.h"
#include "support/BatchRun.h"
#include "support/TempStore.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(CompactCommand, CompactsAndKeepsThePreviousFile)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    store.db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {u"山田"_qs});
    // Closes the test's own connection before the batch process rewrites the file.
    store.db().close();
    const BatchRun r = BatchRun::run(store.dataDir(), {u"compact"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"compacted "_qs)) << r.out.toStdString();
    EXPECT_EQ(QDir(store.dataDir() + u"/2010"_qs).entryList(QDir::Files),
              (QStringList{u"MASTER.BAK"_qs, u"MASTER.MDB"_qs}));
    Database db;
    db.open(store.databasePath());
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 1"_qs).toString(), u"山田"_qs);
}
