#include "store/Database.h"
#include "store/YearStore.h"
#include "support/BatchRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StoreRefusalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const BatchRun init = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs,
                                                      u"4"_qs, u"--demo"_qs, u"40"_qs, u"--seed"_qs, u"3"_qs});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        path = yearDatabasePath(dir.path(), 2010);
    }

    BatchRun generate() const
    {
        return BatchRun::run(dir.path(), {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"31"_qs});
    }

    // The run failed with one line holding `reason` and left the store as it was.
    void expectRefused(const BatchRun &r, const QByteArray &before, const QString &reason) const
    {
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(u"rondo-batch: "_qs)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << r.err.toStdString();
        EXPECT_EQ(readAll(path), before);
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(StoreRefusalTest, ForeignDatabaseIsRefusedNamingTheFile)
{
    QFile::remove(path);
    {
        Database db;
        db.open(path, Database::OpenMode::CreateIfMissing);
        db.executeScript(u"CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x');"_qs);
    }
    const QByteArray before = readAll(path);
    expectRefused(generate(), before, u"MASTER.MDB はロンドのデータではありません"_qs);
}

TEST_F(StoreRefusalTest, StoreWithATableDroppedIsRefusedBeforeAnyCommand)
{
    {
        Database db;
        db.open(path);
        db.executeScript(u"DROP TABLE Dny"_qs);
    }
    const QByteArray before = readAll(path);
    // generate does not touch the payments, yet it must not run on a store that lacks them.
    expectRefused(generate(), before, u"MASTER.MDB はロンドのデータではありません（ないもの: テーブル Dny）。"_qs);
}

// Another program holding a read transaction keeps the run from committing: it gives up
// after its wait limit (without a limit it would wait as long as the reader holds, here past
// the two minutes BatchRun waits) and keeps nothing.
TEST_F(StoreRefusalTest, HeldReadTransactionMakesGenerateGiveUpWithNothingChanged)
{
    const QByteArray before = readAll(path);
    Database reader;
    reader.open(path);
    reader.executeScript(u"BEGIN; SELECT count(*) FROM Tor;"_qs);
    const BatchRun r = generate();
    reader.executeScript(u"COMMIT"_qs);
    expectRefused(r, before, u"他の端末がデータを使用中です。"_qs);
}
