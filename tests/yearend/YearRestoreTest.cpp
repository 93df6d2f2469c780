#include "store/Database.h"
#include "store/OutputGuard.h"
#include "store/StoreError.h"
#include "store/YearStore.h"
#include "support/BillingRows.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"
#include "yearend/YearBackup.h"
#include "yearend/YearRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using BillingRows::yen;

namespace {

// The 2010 store with a customer, a slip and a payment, backed up into 2010/back2010.MDB;
// then the office goes on working: a second customer, the first one's slip gone.
class YearRestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RONDO_STORE_FILES_ONLY();
        Database &db = store.db();
        BillingRows::addCustomer(db, {.code = 1});
        BillingRows::addSlip(db, 1, 1, QDate(2010, 6, 1));
        BillingRows::addSlipLine(db, 1, 1, 1, 3, yen(180));
        BillingRows::addPayment(db, 1, 1, 3, yen(180));
        backup = BackupYearDatabase(store.dataDir(), 2010);
        backedUp = StoreContentHash(store.databasePath());

        BillingRows::addCustomer(db, {.code = 2, .name = u"田中商店"_qs});
        db.execute(u"DELETE FROM Dud"_qs);
        worked = StoreContentHash(store.databasePath());
        ASSERT_NE(worked, backedUp);
    }

    QString yearFolder() const { return store.dataDir() + u"/2010"_qs; }
    QStringList yearFiles() const { return QDir(yearFolder()).entryList(QDir::Files, QDir::Name); }

    // A copy of the backup changed by `sql` (run on the copy) at `name` in the office folder.
    QString changedCopy(const QString &name, const QString &sql)
    {
        const QString path = QDir(store.dataDir()).filePath(name);
        EXPECT_TRUE(QFile::copy(backup, path));
        Database db;
        db.open(path);
        db.executeScript(sql);
        return path;
    }

    TempStore store;
    QString backup;
    QByteArray backedUp;
    QByteArray worked;
};

} // namespace

TEST_F(YearRestoreTest, BackupThenRestoreGivesBackEveryTableAndKeepsTheStoreAsItWas)
{
    const RestoreResult r = RestoreYearDatabase(store.dataDir(), backup);
    EXPECT_EQ(QDir::cleanPath(r.storePath), QDir::cleanPath(store.databasePath()));
    EXPECT_EQ(StoreContentHash(store.databasePath()), backedUp);
    EXPECT_TRUE(QFileInfo(r.keptAside).fileName().startsWith(u"MASTER-"_qs)) << r.keptAside.toStdString();
    EXPECT_EQ(StoreContentHash(r.keptAside), worked);
    EXPECT_TRUE(IsKeptFileName(QFileInfo(r.keptAside).fileName()));
    // The program's own connection, open all along, reads the restored store; the store is
    // no backup (the backup mark stays on the backup).
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 1);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Dud"_qs).toInt(), 1);
    EXPECT_EQ(store.db().scalar(u"PRAGMA application_id"_qs).toInt(), 0);
    EXPECT_EQ(StoreContentHash(backup), backedUp);
    EXPECT_TRUE(OutputFileRefusal(store.databasePath()).contains(u"MASTER.MDB"_qs));

    // The store kept aside undoes the restore.
    RestoreYearDatabase(store.dataDir(), r.keptAside);
    EXPECT_EQ(StoreContentHash(store.databasePath()), worked);
}

TEST_F(YearRestoreTest, RefusesWhatIsNoStoreOfThisOfficeAndYearAndChangesNothing)
{
    const QString notADatabase = QDir(store.dataDir()).filePath(u"list.pdf"_qs);
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 not a store");
    }
    const QString foreign = QDir(store.dataDir()).filePath(u"other.sqlite"_qs);
    MakeForeignDatabase(foreign);
    const struct
    {
        QString file;
        const char16_t *reason;
    } cases[] = {
        {changedCopy(u"back2011.MDB"_qs, u"UPDATE Com SET SKai = '20110401', EKai = '20120331'"_qs),
         u"back2011.MDB は2011年度のデータです。戻せるのは2010年度のデータだけです。"},
        {changedCopy(u"other-office.MDB"_qs, u"UPDATE Com SET Kaisya = 'よその乳業'"_qs), u"別の会社（よその乳業）"},
        {changedCopy(u"no-ledger.MDB"_qs, u"DROP TABLE TtoD"_qs), u"ロンドのデータではありません"},
        {foreign, u"ロンドのデータではありません"},
        {notADatabase, u"list.pdf はデータベースのファイルではありません。"},
        {store.databasePath(), u"年度のデータそのものです。"},
        {QDir(store.dataDir()).filePath(u"nothing.MDB"_qs), u"ファイルが見つかりません。"},
    };
    const QStringList filesBefore = yearFiles();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            RestoreYearDatabase(store.dataDir(), c.file);
            ADD_FAILURE() << "restored";
        } catch (const StoreError &e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf16(c.reason))) << e.description().toStdString();
            EXPECT_EQ(e.source(), c.file);
        }
        EXPECT_EQ(StoreContentHash(store.databasePath()), worked);
        EXPECT_EQ(yearFiles(), filesBefore); // nothing kept aside, no work file left
    }
}

// A backup made by an earlier version is brought up to date in the restored store; the
// backup file itself stays as it was.
TEST_F(YearRestoreTest, ABackupOfAnEarlierVersionIsBroughtUpToDate)
{
    const QString earlier =
        changedCopy(u"earlier.MDB"_qs, u"ALTER TABLE Com DROP COLUMN KeigenZeiritu; PRAGMA user_version = 1"_qs);
    const QByteArray earlierContent = StoreContentHash(earlier);
    RestoreYearDatabase(store.dataDir(), earlier);
    EXPECT_EQ(store.db().scalar(u"SELECT KeigenZeiritu FROM Com"_qs).toCurrency(), Currency::fromYen(8));
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 1);
    EXPECT_EQ(StoreContentHash(earlier), earlierContent);
}

// While another program reads the store the restore gives up after the bounded wait and
// changes nothing; once it is done, the restore goes through.
TEST_F(YearRestoreTest, RefusedWhileAnotherProgramUsesTheStore)
{
    Database other;
    other.open(store.databasePath());
    other.executeScript(u"BEGIN"_qs);
    other.scalar(u"SELECT COUNT(*) FROM Tor"_qs);
    const QStringList filesBefore = yearFiles();
    try {
        RestoreYearDatabase(store.dataDir(), backup);
        ADD_FAILURE() << "restored under another program's feet";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.description(), u"他の端末がデータを使用中です。"_qs);
    }
    EXPECT_EQ(yearFiles(), filesBefore);
    other.executeScript(u"COMMIT"_qs);
    EXPECT_EQ(StoreContentHash(store.databasePath()), worked);
    RestoreYearDatabase(store.dataDir(), backup);
    EXPECT_EQ(StoreContentHash(store.databasePath()), backedUp);
}

// A store that is missing or does not open any more is put back from the backup of its
// year; a damaged file is kept aside first.
TEST_F(YearRestoreTest, AStoreThatDoesNotOpenIsReplacedAsAFile)
{
    store.db().close();
    const QByteArray garbage(8192, '\x5a');
    for (bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        QFile::remove(store.databasePath());
        if (damaged) {
            QFile f(store.databasePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        }
        const RestoreResult r = RestoreYearDatabase(store.dataDir(), backup);
        EXPECT_EQ(StoreContentHash(store.databasePath()), backedUp);
        EXPECT_EQ(r.keptAside.isEmpty(), !damaged);
        if (damaged) {
            QFile kept(r.keptAside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), garbage);
        }
    }
    // Of another year, even so, it is refused.
    QFile::remove(store.databasePath());
    const QString next = changedCopy(u"back2011.MDB"_qs, u"UPDATE Com SET SKai = '20110401'"_qs);
    EXPECT_THROW(RestoreYearDatabase(store.dataDir(), next), StoreError);
    EXPECT_FALSE(QFileInfo::exists(store.databasePath()));
}
