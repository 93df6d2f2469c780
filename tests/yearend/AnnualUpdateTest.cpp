#include "framework/StoreOpen.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/YearStore.h"
#include "support/BillingRows.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"
#include "yearend/AnnualUpdate.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <stdexcept>

using BillingRows::yen;

namespace {

// A ledger header and its month rows: month k brings forward `forward + k` yen and sold
// `sales` yen; month 0 only when withOpeningRow.
struct Ledger
{
    int customer = 1;
    int closingDay = 20;
    long long balance = 0; // Tto.Zan
    long long forward = 0;
    long long sales = 0;
    bool withOpeningRow = true;
};

void addLedger(Database &db, const Ledger &l)
{
    db.execute(u"INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, SeiFlag, Nendo, Zan, "
               "Sime, EigCode) VALUES (?, ?, 1, ' ', 0, ' ', 0, ?, ?, ?, 1)"_qs,
               {l.customer, u"得意先%1"_qs.arg(l.customer), 2010, yen(l.balance), l.closingDay});
    for (int m = l.withOpeningRow ? 0 : 1; m <= 12; ++m)
        db.execute(u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, Zenkaigaku, Gaku, HGaku, NGaku, KGaku, "
                   "Zeigaku, KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, Chousei, NTotal, Point) "
                   "VALUES (?, 0, 1, ?, ?, ?, 0, 0, 0, 5, ?, 3, 0, 0, 0, 0, 0, 3, 1)"_qs,
                   {l.customer, m, yen(l.forward + m), yen(l.sales), yen(l.sales)});
}

// The month row kept through every update.
void addKeptRow(Database &db, int customer)
{
    db.execute(u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, Zenkaigaku, Gaku, HGaku, NGaku, KGaku, "
               "Zeigaku, KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, Chousei, NTotal, Point) "
               "VALUES (?, 0, 1, 101, 77, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24)"_qs,
               {customer});
}

QString rowText(Database &db, const QString &sql, std::initializer_list<Value> params = {})
{
    Statement st = db.prepare(sql);
    st.bindAll(params);
    QStringList cells;
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.column(i).toString();
    return cells.join(u',');
}

int count(Database &db, const QString &sql, std::initializer_list<Value> params = {})
{
    return db.scalar(sql, params).toInt();
}

// An office with the 2010 store: customer 1 of the 20th (balance 1500, a kept row 101),
// customer 2 of month end (balance 700), their slips and a payment.
struct Office
{
    explicit Office(const NewStoreOptions &options = TempStore::defaultOptions())
        : store(options)
    {
        Database &db = store.db();
        addLedger(db, {1, 20, 1500, 100, 40});
        addKeptRow(db, 1);
        addLedger(db, {2, 31, 700, 200, 60});
        BillingRows::addSlip(db, 1, 1, QDate(2010, 6, 1));
        BillingRows::addSlipLine(db, 1, 1, 1, 6, yen(40));
        BillingRows::addPayment(db, 1, 1, 6, yen(40));
        BillingRows::setOpeningBalance(db, 2, 4, yen(200));
    }

    AnnualUpdateResult run(int closingDay, bool startNewYear = false, bool startAnyway = false)
    {
        return RunAnnualUpdate(store.dataDir(), true, {store.options().year, closingDay, startNewYear, startAnyway});
    }
    NewYearStartDoubts doubts(int closingDay) const
    {
        return FindNewYearStartDoubts(store.dataDir(), true, {store.options().year, closingDay, true});
    }
    QString newStorePath() const { return yearDatabasePath(store.dataDir(), store.options().year + 1); }

    TempStore store;
};

} // namespace

TEST(AnnualUpdate, FirstRunMakesTheNewStoreAndCarriesItsGroup)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    const QByteArray oldBefore = StoreContentHash(office.store.databasePath());
    const AnnualUpdateResult r = office.run(20);

    EXPECT_TRUE(r.storeCreated);
    EXPECT_EQ(r.newYear, 2011);
    EXPECT_EQ(QDir::cleanPath(r.storePath), QDir::cleanPath(office.store.dataDir() + u"/2011/MASTER.MDB"_qs));
    EXPECT_EQ(QDir(office.store.dataDir() + u"/2011"_qs).entryList(QDir::Files), QStringList{u"MASTER.MDB"_qs});
    EXPECT_EQ(r.balancesCarried, 1);
    EXPECT_EQ(r.headersAdded, 0);
    EXPECT_EQ(r.monthRowsAdded, 0);
    EXPECT_EQ(r.openingRowsAdded, 0);
    EXPECT_FALSE(r.markerWritten);

    Database db;
    db.open(r.storePath);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM Dur"_qs) + count(db, u"SELECT COUNT(*) FROM Dud"_qs)
                  + count(db, u"SELECT COUNT(*) FROM Dny"_qs),
              0);
    // The group of the 20th carries the old Tto.Zan into every month; month end waits for its run.
    EXPECT_EQ(BillingRows::headerBalance(db, 1), yen(1500));
    EXPECT_EQ(BillingRows::headerBalance(db, 2), yen(0));
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TtoD WHERE TorCode = 1 AND Getudo <= 12 AND Zenkaigaku = ?"_qs,
                    {yen(1500)}),
              13);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TtoD WHERE TorCode = 2 AND Zenkaigaku = 0"_qs), 13);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TtoD WHERE Getudo <> 101 AND (Gaku <> 0 OR KTotal <> 0 OR "
                        "Zeigaku <> 0 OR Genkin <> 0 OR NTotal <> 0 OR Point <> 0)"_qs),
              0);
    EXPECT_EQ(rowText(db, u"SELECT * FROM TtoD WHERE Getudo = 101"_qs),
              u"1,0,1,101,77,11,12,13,14,15,16,17,18,19,20,21,22,23,24"_qs);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM Tto WHERE Nendo = 2011"_qs), 2);
    // The company still holds the old period and the opening balances stay until the new year starts.
    EXPECT_EQ(rowText(db, u"SELECT SKai, EKai, Ki FROM Com"_qs), u"20100401,20110331,1"_qs);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM SyokiZan"_qs), 1);
    EXPECT_EQ(ReadYearMarker(office.store.dataDir()), 2010);
    EXPECT_EQ(StoreContentHash(office.store.databasePath()), oldBefore);
}

TEST(AnnualUpdate, LaterRunAddsOnlyItsGroupAndWhatIsMissing)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    office.run(20);
    // Meanwhile: a slip of the new year, and a customer of month end added to the old year
    // after the first run, without an opening row.
    {
        Database db;
        db.open(office.newStorePath());
        BillingRows::addSlip(db, 50, 1, QDate(2011, 4, 2));
        BillingRows::addSlipLine(db, 50, 1, 1, 4, yen(90));
    }
    addLedger(office.store.db(), {3, 31, 300, 1000, 0, false});

    const AnnualUpdateResult r = office.run(31);
    EXPECT_FALSE(r.storeCreated);
    EXPECT_EQ(r.headersAdded, 1);
    EXPECT_EQ(r.monthRowsAdded, 12);
    EXPECT_EQ(r.balancesCarried, 2);
    EXPECT_EQ(r.openingRowsAdded, 1);

    Database db;
    db.open(r.storePath);
    EXPECT_EQ(BillingRows::headerBalance(db, 1), yen(1500));
    EXPECT_EQ(BillingRows::headerBalance(db, 2), yen(700));
    EXPECT_EQ(BillingRows::headerBalance(db, 3), yen(300));
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TtoD WHERE TorCode = 2 AND Zenkaigaku = ?"_qs, {yen(700)}), 13);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM TtoD WHERE Getudo = 0"_qs), 3);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM Dur WHERE Dno = 50"_qs), 1);
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM Dud WHERE Dno = 50"_qs), 1);

    // The same run again finds nothing missing and changes no balance.
    const QByteArray before = StoreContentHash(r.storePath);
    const AnnualUpdateResult again = office.run(31);
    EXPECT_EQ(again.headersAdded + again.monthRowsAdded + again.openingRowsAdded, 0);
    EXPECT_EQ(StoreContentHash(r.storePath), before);
}

// A ledger without a month-0 row gets one from the new year's first month, whatever month
// the fiscal year starts in.
TEST(AnnualUpdate, OpeningRowComesFromTheFiscalStartMonth)
{
    RONDO_STORE_FILES_ONLY();
    for (int startMonth : {4, 1, 10}) {
        SCOPED_TRACE(startMonth);
        NewStoreOptions o = TempStore::defaultOptions();
        o.startMonth = startMonth;
        Office office(o);
        office.run(20);
        // Not of the 20th: its month rows come over with their own brought-forward balances.
        addLedger(office.store.db(), {3, 31, 0, 1000, 0, false});
        office.run(20);
        Database db;
        db.open(office.newStorePath());
        EXPECT_EQ(BillingRows::ledger(db, 3, 0, u"Zenkaigaku"_qs), yen(1000 + startMonth));
    }
}

TEST(AnnualUpdate, FailureHalfWayLeavesTheNewStoreAsItWas)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    office.run(20);
    const QString path = office.newStorePath();
    {
        Database db;
        db.open(path);
        db.execute(u"CREATE TRIGGER fail AFTER INSERT ON TtoD WHEN NEW.Getudo = 0 "
                   "BEGIN SELECT RAISE(ABORT, 'disk gone'); END"_qs);
    }
    addLedger(office.store.db(), {3, 31, 300, 1000, 0, false});
    const QByteArray before = StoreContentHash(path);
    EXPECT_THROW(office.run(31, true), StoreError);
    EXPECT_EQ(StoreContentHash(path), before);
    EXPECT_EQ(ReadYearMarker(office.store.dataDir()), 2010);
}

TEST(AnnualUpdate, FailureOfTheFirstRunLeavesNoNewStore)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    office.store.db().execute(u"CREATE TRIGGER fail AFTER UPDATE ON Tto "
                              "BEGIN SELECT RAISE(ABORT, 'disk gone'); END"_qs);
    EXPECT_THROW(office.run(20), StoreError);
    EXPECT_FALSE(QFileInfo::exists(office.store.dataDir() + u"/2011"_qs));
}

// An existing new-year store is checked as every open checks one: a table gone refuses the
// run naming the file with nothing written; a store of an earlier version is brought up to
// date and then updated.
TEST(AnnualUpdate, ChecksAnExistingNewStoreFirst)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    office.run(20);
    const QString path = office.newStorePath();
    {
        Database db;
        db.open(path);
        db.execute(u"DROP TABLE Dud"_qs);
    }
    const QByteArray before = StoreContentHash(path);
    const QByteArray oldBefore = StoreContentHash(office.store.databasePath());
    try {
        office.run(31, true);
        ADD_FAILURE() << "the run went on with a table missing";
    } catch (const StoreError &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QFileInfo(path).fileName(), 0, Qt::CaseInsensitive), -1) << e.what();
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(u"Dud"_qs), -1) << e.what();
    }
    EXPECT_EQ(StoreContentHash(path), before);
    EXPECT_EQ(StoreContentHash(office.store.databasePath()), oldBefore);
    EXPECT_EQ(ReadYearMarker(office.store.dataDir()), 2010);

    Office earlier;
    earlier.run(20);
    {
        Database db;
        db.open(earlier.newStorePath());
        db.executeScript(u"ALTER TABLE Com DROP COLUMN KeigenZeiritu; PRAGMA user_version = 1"_qs);
    }
    addLedger(earlier.store.db(), {3, 31, 300, 1000, 0, false});
    const AnnualUpdateResult r = earlier.run(31);
    EXPECT_EQ(r.headersAdded, 1);
    Database db;
    db.open(r.storePath);
    EXPECT_EQ(db.scalar(u"SELECT KeigenZeiritu FROM Com"_qs).toCurrency(), Currency::fromYen(8));
}

TEST(AnnualUpdate, StartingTheNewYearMovesTheCompanyAndTheMarker)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    office.run(20);
    const AnnualUpdateResult r = office.run(31, true);
    EXPECT_TRUE(r.newYearStarted);
    EXPECT_TRUE(r.markerWritten);
    EXPECT_EQ(ReadYearMarker(office.store.dataDir()), 2011);
    {
        Database db;
        db.open(r.storePath);
        EXPECT_EQ(rowText(db, u"SELECT SKai, EKai, Ki FROM Com"_qs), u"20110401,20120331,2"_qs);
        EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM SyokiZan"_qs), 0);
    }

    // The next start opens the new year.
    Context ctx;
    ctx.dataDir = office.store.dataDir();
    OpenYearStore(ctx);
    EXPECT_EQ(ctx.settings.FiscalYear, 2011);
    EXPECT_EQ(QDir::cleanPath(ctx.YearDatabase.path()), QDir::cleanPath(r.storePath));
    ctx.YearDatabase.close();
}

// The same start run again is refused, whichever year it names, and moves nothing: the 2010
// update because 2011 has started, the 2011 one (the year the office now opens) because 2011
// has no slip yet and its closing days are not carried into a 2012 store. Carrying a closing
// day late, without the start, still works.
TEST(AnnualUpdate, TheNewYearStartsOnce)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    office.run(20);
    const AnnualUpdateResult started = office.run(31, true);
    const QByteArray newStore = StoreContentHash(started.storePath);
    const QString dataDir = office.store.dataDir();

    const AnnualUpdateRequest again{2010, 31, true, true};
    EXPECT_EQ(CheckAnnualUpdate(dataDir, true, again),
              u"2011年度はもう始まっています（年度ファイル NENDO は2011年度）。繰り越しだけなら、新年度でスタートせずに実行してください。"_qs);
    EXPECT_THROW(RunAnnualUpdate(dataDir, true, again), std::invalid_argument);

    const AnnualUpdateRequest next{2011, 31, true, false};
    EXPECT_EQ(CheckAnnualUpdate(dataDir, true, next), QString());
    const NewYearStartDoubts doubts = FindNewYearStartDoubts(dataDir, true, next);
    EXPECT_EQ(doubts.closingDaysNotCarried, QList<int>{20});
    EXPECT_TRUE(doubts.oldYearUnworked);
    EXPECT_EQ(doubts.text(next), u"締日 20日 の得意先の残高は、まだ2012年度に繰り越されていません。\n"
                                 "2011年度には伝票も入金もありません（2011年度は始まったばかりではありませんか）。"_qs);
    EXPECT_THROW(RunAnnualUpdate(dataDir, true, next), std::invalid_argument);

    EXPECT_EQ(ReadYearMarker(dataDir), 2011);
    EXPECT_FALSE(QFileInfo::exists(dataDir + u"/2012"_qs));
    EXPECT_EQ(StoreContentHash(started.storePath), newStore);

    const AnnualUpdateResult late = RunAnnualUpdate(dataDir, true, {2010, 20, false});
    EXPECT_FALSE(late.storeCreated);
    EXPECT_EQ(ReadYearMarker(dataDir), 2011);
}

// Without the marker the new store's company period tells that the new year has started.
TEST(AnnualUpdate, WithoutTheMarkerTheNewStoresPeriodTellsTheStart)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    const QString dataDir = office.store.dataDir();
    RunAnnualUpdate(dataDir, false, {2010, 20, false});
    const AnnualUpdateResult started = RunAnnualUpdate(dataDir, false, {2010, 31, true});
    EXPECT_TRUE(started.newYearStarted);
    EXPECT_FALSE(started.markerWritten);
    EXPECT_EQ(CheckAnnualUpdate(dataDir, false, {2010, 31, true}),
              u"2011年度はもう始まっています（新年度の期首は 20110401）。繰り越しだけなら、新年度でスタートせずに実行してください。"_qs);
}

// A closing day is carried when the new store holds the old year's balance of each of its
// customers: before the first run every group with a balance is open, after its run it is
// not, and a balance that changed in the old year since opens it again.
TEST(AnnualUpdate, ClosingDaysNotCarriedAreFoundAndStopTheStart)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    EXPECT_EQ(office.doubts(31).closingDaysNotCarried, QList<int>{20});
    EXPECT_FALSE(office.doubts(31).oldYearUnworked);
    EXPECT_EQ(office.doubts(20).closingDaysNotCarried, QList<int>{31});

    try {
        office.run(31, true);
        ADD_FAILURE() << "started the new year with the 20th not carried";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), u"締日 20日 の得意先の残高は、まだ2011年度に繰り越されていません。"_qs);
    }
    EXPECT_FALSE(QFileInfo::exists(office.store.dataDir() + u"/2011"_qs));
    EXPECT_EQ(ReadYearMarker(office.store.dataDir()), 2010);

    office.run(20);
    EXPECT_FALSE(office.doubts(31).any());
    office.store.db().execute(u"UPDATE Tto SET Zan = ? WHERE TorCode = 1"_qs, {yen(1400)}); // a late payment
    EXPECT_EQ(office.doubts(31).closingDaysNotCarried, QList<int>{20});
    // Told and answered: the operator starts all the same.
    const AnnualUpdateResult r = office.run(31, true, true);
    EXPECT_TRUE(r.newYearStarted);
    EXPECT_EQ(ReadYearMarker(office.store.dataDir()), 2011);
}

TEST(AnnualUpdate, PeriodEndingInFebruaryStaysAtTheMonthEnd)
{
    RONDO_STORE_FILES_ONLY();
    NewStoreOptions o = TempStore::defaultOptions();
    o.year = 2011;
    o.startMonth = 3; // 2011-03-01 to 2012-02-29, then 2012-03-01 to 2013-02-28
    Office office(o);
    office.run(31);
    const AnnualUpdateResult r = office.run(20, true);
    Database db;
    db.open(r.storePath);
    EXPECT_EQ(rowText(db, u"SELECT SKai, EKai FROM Com"_qs), u"20120301,20130228"_qs);
}

TEST(AnnualUpdate, RefusesBadRequestsWithoutMakingAnything)
{
    RONDO_STORE_FILES_ONLY();
    Office office;
    const struct
    {
        AnnualUpdateRequest request;
        QString reason;
    } cases[] = {
        {{2010, 0, false}, u"締め日が不適切です。"_qs},
        {{2010, 32, false}, u"締め日が不適切です。"_qs},
        {{2008, 20, false}, u"2008年度のデータがありません。"_qs},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CheckAnnualUpdate(office.store.dataDir(), true, c.request), c.reason);
        EXPECT_THROW(RunAnnualUpdate(office.store.dataDir(), true, c.request), std::invalid_argument);
    }
    EXPECT_EQ(QDir(office.store.dataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"2010"_qs});
}
