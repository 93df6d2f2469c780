#include "billing/AutomaticPayment.h"
#include "billing/LedgerRun.h"
#include "billing/SlipGeneration.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/OfficeMigration.h"
#include "store/Schema.h"
#include "store/ServerOffice.h"
#include "store/StoreError.h"
#include "store/StoreInit.h"
#include "store/YearStore.h"
#include "support/ServerTestDatabase.h"
#include "support/StoreFiles.h"
#include "yearend/AnnualUpdate.h"
#include "yearend/YearBackup.h"
#include "yearend/YearRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList kLedgerTables = {u"Eig"_qs, u"Dur"_qs, u"Dud"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs};

// An office of the demo business, on store files or on the test server.
struct Office
{
    explicit Office(bool onServer)
    {
        if (onServer) {
            server = std::make_unique<ServerTestDatabase>();
            QFile url(QDir(dir.path()).filePath(u"DATABASE.URL"_qs));
            EXPECT_TRUE(url.open(QIODevice::WriteOnly));
            url.write(server->url().toUtf8());
        }
        NewStoreOptions o;
        o.year = 2010;
        o.startMonth = 4;
        o.closingDay = 20;
        o.company = u"ロンド乳業"_qs;
        o.demoCustomers = 60;
        o.seed = 3;
        StoreInit::create(dir.path(), o);
        OpenStoreForBatch(ctx, dir.path());
    }

    // June for every closing day: slips, the ledger, payments, a recalculation.
    void runJune()
    {
        for (int closingDay : {15, 20, 31})
            GenerateSlips(ctx, {6, closingDay, 0});
        RunPayments(ctx, {2010, 6, 0, 0});
        RecalcMonthSales(ctx, 6);
    }

    // Every table of a year of the office, as one hash.
    QByteArray yearHash(int year)
    {
        Database db;
        if (server)
            OpenServerYear(db, server->url(), year);
        else
            db.open(yearDatabasePath(dir.path(), year));
        return QByteArray::number(db.storeVersion()) + TablesHash(db, Schema::tableNames());
    }

    QTemporaryDir dir;
    std::unique_ptr<ServerTestDatabase> server;
    Context ctx;
};

class EnginesAgreeTest : public ::testing::Test
{
protected:
    void SetUp() override { RONDO_SERVER_ONLY(); }
};

// The month's work gives the same slips, payments and ledger on both engines.
TEST_F(EnginesAgreeTest, TheMonthGivesTheSameLedger)
{
    Office files(false), server(true);
    files.runJune();
    server.runJune();
    EXPECT_GT(files.ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Dud"_qs).toInt(), 1000);
    EXPECT_EQ(TablesHash(server.ctx.YearDatabase, kLedgerTables), TablesHash(files.ctx.YearDatabase, kLedgerTables));
}

// The annual update for every closing day, the last one starting the new year, makes the same
// new year on both, and the office then works in it.
TEST_F(EnginesAgreeTest, TheAnnualUpdateMakesTheSameNewYear)
{
    Office files(false), server(true);
    for (Office *o : {&files, &server}) {
        o->runJune();
        o->ctx.YearDatabase.close();
        for (int closingDay : {15, 20, 31}) {
            AnnualUpdateRequest r;
            r.oldYear = 2010;
            r.closingDay = closingDay;
            r.startNewYear = closingDay == 31;
            const AnnualUpdateResult done = RunAnnualUpdate(o->dir.path(), true, r);
            EXPECT_EQ(done.storeCreated, closingDay == 15);
            EXPECT_EQ(done.newYearStarted, closingDay == 31);
        }
    }
    EXPECT_EQ(server.yearHash(2011), files.yearHash(2011));
    EXPECT_EQ(server.yearHash(2010), files.yearHash(2010)); // the old year is only read
    Context reopened;
    OpenStoreForBatch(reopened, server.dir.path());
    EXPECT_EQ(reopened.settings.FiscalYear, 2011);
    EXPECT_EQ(ReadYearMarker(files.dir.path()), 2011);
}

// Every year of a folder office goes onto the server as it is, checked table by table; a
// second migration into the same database, or one with a store that is no store, changes
// nothing there.
TEST_F(EnginesAgreeTest, MigrateCopiesEveryYearAndNothingOnAFailure)
{
    Office files(false);
    files.runJune();
    files.ctx.YearDatabase.close();
    AnnualUpdateRequest r;
    r.oldYear = 2010;
    r.closingDay = 20;
    RunAnnualUpdate(files.dir.path(), true, r);

    ServerTestDatabase target;
    const std::vector<MigratedYear> years = MigrateOffice(files.dir.path(), target.url());
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].year, 2010);
    EXPECT_EQ(years[1].year, 2011);
    for (const TableFigures &f : years[0].figures) {
        if (f.table == u"Dud"_qs) {
            EXPECT_GT(f.rows, 1000);
        }
    }
    Database server;
    server.openServer(target.url());
    EXPECT_EQ(ReadServerYearMarker(server), 2010);
    for (int year : {2010, 2011}) {
        OpenServerYear(server, target.url(), year);
        Database file;
        file.open(yearDatabasePath(files.dir.path(), year));
        EXPECT_EQ(QByteArray::number(server.storeVersion()) + TablesHash(server, Schema::tableNames()),
                  QByteArray::number(file.storeVersion()) + TablesHash(file, Schema::tableNames()))
            << year;
    }
    EXPECT_THROW(MigrateOffice(files.dir.path(), target.url()), StoreError);

    const QString newYear = QDir(files.dir.path()).filePath(u"2011/MASTER.MDB"_qs);
    ASSERT_TRUE(QFile::remove(newYear));
    MakeForeignDatabase(newYear);
    ServerTestDatabase empty;
    EXPECT_THROW(MigrateOffice(files.dir.path(), empty.url()), StoreError);
    Database untouched;
    untouched.openServer(empty.url());
    EXPECT_FALSE(ServerOfficeExists(untouched));
    EXPECT_TRUE(untouched.scalar(u"SELECT 1 FROM information_schema.schemata WHERE schema_name = 'y2010'"_qs).isNull());
}

// The server's backup is a store file that opens like any office's; restoring it puts the
// year back as it was and keeps what it replaced.
TEST_F(EnginesAgreeTest, TheServersBackupOpensAsAStoreFileAndRestores)
{
    Office server(true);
    server.runJune();
    const QByteArray june = server.yearHash(2010);
    const QString backup = BackupYearDatabase(server.dir.path(), 2010);
    EXPECT_EQ(QFileInfo(backup).fileName(), u"back2010.MDB"_qs);

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir(u"2010"_qs));
    ASSERT_TRUE(QFile::copy(backup, QDir(elsewhere.path()).filePath(u"2010/MASTER.MDB"_qs)));
    WriteYearMarker(elsewhere.path(), 2010);
    Database copy;
    OpenYearDatabase(copy, elsewhere.path());
    EXPECT_EQ(QByteArray::number(copy.storeVersion()) + TablesHash(copy, Schema::tableNames()), june);

    server.ctx.YearDatabase.execute(u"DELETE FROM Dny"_qs);
    const QByteArray changed = server.yearHash(2010);
    ASSERT_NE(changed, june);
    const RestoreResult r = RestoreYearDatabase(server.dir.path(), backup);
    EXPECT_EQ(server.yearHash(2010), june);
    ASSERT_TRUE(QFileInfo(r.keptAside).isFile());
    Database kept;
    kept.open(r.keptAside);
    EXPECT_EQ(QByteArray::number(kept.storeVersion()) + TablesHash(kept, Schema::tableNames()), changed);
}

} // namespace
