/*
 * Tests the init command that creates a year store: the year marker, a year folder holding only
 * MASTER.MDB, and the first rows of the Com, Eig, Tbn and zSysFunc tables. It checks that init
 * refuses an existing store, or a database it finds in the folder, without touching any file. It
 * checks that out-of-range or missing values are refused and leave the folder empty. It also
 * checks that the demo data depend only on the seed, compared through a hash of the master tables.
 */
#include "store/Database.h"
#include "store/Statement.h"
#include "store/YearStore.h"
#include "support/BatchRun.h"
#include "support/StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of the master tables in key order, hashed.
QByteArray contentHash(Database &db)
{
    return TablesHash(db, {u"Com"_qs, u"Eig"_qs, u"Cku"_qs, u"Tan"_qs, u"Tni"_qs, u"Hin"_qs, u"Pat"_qs, u"Tor"_qs,
                           u"PatTor"_qs, u"zSysFunc"_qs});
}

} // namespace

TEST(InitCommand, CreatesTheYearStoreWithItsFirstRows)
{
    QTemporaryDir dir;
    const BatchRun r = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"4"_qs,
                                          u"--company"_qs, u"ロンド乳業"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The marker read back names the created year.
    EXPECT_EQ(ReadYearMarker(dir.path()), 2010);
    EXPECT_EQ(QDir(dir.filePath(u"2010"_qs)).entryList(QDir::Files), QStringList{u"MASTER.MDB"_qs});

    Database db;
    db.open(dir.filePath(u"2010/MASTER.MDB"_qs));
    // Com must hold exactly one row, so the second step() below must fail.
    Statement com = db.prepare(u"SELECT Kaisya, Ki, SKai, EKai, sTuki, Sime, Zeiritu, Zeituuchi, HsuType, Hsu, Hiz"
                               u" FROM Com"_qs);
    ASSERT_TRUE(com.step());
    EXPECT_EQ(com.column(u"Kaisya"_qs).toString(), u"ロンド乳業"_qs);
    EXPECT_EQ(com.column(u"Ki"_qs).toInt(), 1);
    // Start month 4 of 2010 gives a fiscal year from 20100401 to 20110331, stored as eight-digit
    // strings.
    EXPECT_EQ(com.column(u"SKai"_qs).toString(), u"20100401"_qs);
    EXPECT_EQ(com.column(u"EKai"_qs).toString(), u"20110331"_qs);
    EXPECT_EQ(com.column(u"sTuki"_qs).toInt(), 4);
    // These are the defaults when no option sets them: closing day 31 and a tax rate of 10.
    EXPECT_EQ(com.column(u"Sime"_qs).toInt(), 31);
    EXPECT_EQ(com.column(u"Zeiritu"_qs).toCurrency(), Currency::fromYen(10));
    EXPECT_EQ(com.column(u"Zeituuchi"_qs).toInt(), 1);
    EXPECT_EQ(com.column(u"HsuType"_qs).toInt(), 1);
    EXPECT_EQ(com.column(u"Hsu"_qs).toInt(), 1);
    EXPECT_NE(com.column(u"Hiz"_qs).toInt(), 1); // Western years
    EXPECT_FALSE(com.step());
    // Joining Namae, DurNo and DnyNo into one string checks all three at once: the name 本社, with
    // both counters at 1.
    EXPECT_EQ(db.scalar(u"SELECT Namae || DurNo || DnyNo FROM Eig WHERE Code = 1"_qs).toString(), u"本社11"_qs);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tbn WHERE Code = 1"_qs).toString(), u"通常"_qs);
    EXPECT_EQ(db.scalar(u"SELECT group_concat(Code || '=' || contents) FROM zSysFunc"_qs).toString(),
              u"21=6720,23=16080"_qs);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 0);
}

TEST(InitCommand, RefusesAnExistingStoreAndLeavesItAlone)
{
    QTemporaryDir dir;
    ASSERT_EQ(BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"4"_qs}).exitCode, 0);
    const QByteArray before = readAll(dir.filePath(u"2010/MASTER.MDB"_qs));
    // Neither the same year nor a new year may be created over an existing store.
    for (const QString &year : {u"2010"_qs, u"2011"_qs}) {
        const BatchRun r = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, year, u"--start-month"_qs, u"4"_qs});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"already"_qs)) << r.err.toStdString();
    }
    // The file is byte-for-byte equal, so the refused runs did not rewrite it at all.
    EXPECT_EQ(readAll(dir.filePath(u"2010/MASTER.MDB"_qs)), before);
    EXPECT_EQ(ReadYearMarker(dir.path()), 2010);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"2011"_qs)));

    // A year folder holding a database (in any case of its name), or an office
    // database without marker, is refused too.
    QTemporaryDir other;
    QDir(other.path()).mkdir(u"2012"_qs);
    // An empty file with a lower-case name is enough to cause the refusal.
    QFile(other.filePath(u"2012/master.mdb"_qs)).open(QIODevice::WriteOnly);
    EXPECT_NE(BatchRun::run(other.path(), {u"init"_qs, u"--year"_qs, u"2012"_qs, u"--start-month"_qs, u"4"_qs}).exitCode, 0);
    QFile(other.filePath(u"MASTER.MDB"_qs)).open(QIODevice::WriteOnly);
    EXPECT_NE(BatchRun::run(other.path(), {u"init"_qs, u"--year"_qs, u"2013"_qs, u"--start-month"_qs, u"4"_qs}).exitCode, 0);
    // Neither refused run created a NENDO file.
    EXPECT_FALSE(QFileInfo::exists(other.filePath(u"NENDO"_qs)));
}

TEST(InitCommand, RejectsValuesOutOfRange)
{
    // The cases are: start months 13 and 0, years 1899 and 9999, closing days 32 and 0, a
    // non-numeric year, and a missing year.
    const QList<QStringList> cases = {
        {u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"13"_qs},
        {u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"0"_qs},
        {u"--year"_qs, u"1899"_qs, u"--start-month"_qs, u"4"_qs},
        {u"--year"_qs, u"9999"_qs, u"--start-month"_qs, u"4"_qs},
        {u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"4"_qs, u"--closing-day"_qs, u"32"_qs},
        {u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"4"_qs, u"--closing-day"_qs, u"0"_qs},
        {u"--year"_qs, u"twenty"_qs, u"--start-month"_qs, u"4"_qs},
        {u"--start-month"_qs, u"4"_qs},
    };
    for (const QStringList &args : cases) {
        // A fresh folder for each case, so anything a refused run wrote shows up as a non-empty
        // folder.
        QTemporaryDir dir;
        const BatchRun r = BatchRun::run(dir.path(), QStringList{u"init"_qs} + args);
        EXPECT_NE(r.exitCode, 0) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << args.join(u' ').toStdString();
    }
}

TEST(InitCommand, DemoBusinessIsTheSameForTheSameSeed)
{
    QTemporaryDir a, b, c;
    const QStringList args = {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"4"_qs, u"--demo"_qs,
                              u"200"_qs, u"--seed"_qs, u"7"_qs};
    ASSERT_EQ(BatchRun::run(a.path(), args).exitCode, 0);
    ASSERT_EQ(BatchRun::run(b.path(), args).exitCode, 0);
    QStringList otherSeed = args;
    // The seed is the last argument, so only the seed differs for c.
    otherSeed.last() = u"8"_qs;
    ASSERT_EQ(BatchRun::run(c.path(), otherSeed).exitCode, 0);

    Database da, db, dc;
    da.open(a.filePath(u"2010/MASTER.MDB"_qs));
    db.open(b.filePath(u"2010/MASTER.MDB"_qs));
    dc.open(c.filePath(u"2010/MASTER.MDB"_qs));
    EXPECT_EQ(da.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 200);
    // The PatTor row counts are compared directly, so a count mismatch is reported on its own
    // before the hash comparison.
    EXPECT_EQ(da.scalar(u"SELECT COUNT(*) FROM PatTor"_qs).toInt(), db.scalar(u"SELECT COUNT(*) FROM PatTor"_qs).toInt());
    EXPECT_EQ(contentHash(da), contentHash(db));
    // A different seed must give different master data.
    EXPECT_NE(contentHash(da), contentHash(dc));
}
