/*
 * Creates a new fiscal-year store, either as files in an office folder or in the office's server
 * database. check validates the options and refuses any place that already holds a store. create
 * repeats that check and, for a folder, builds MASTER.MDB.new inside one transaction holding the
 * schema, writeInitialRows and optional demo data. It then flushes the file, renames it to
 * MASTER.MDB and writes the year marker last, undoing its own files and folder on failure.
 * writeInitialRows opens its own Transaction, which becomes a savepoint when the caller already
 * holds one.
 */
#include "store/StoreInit.h"

#include "store/Database.h"
#include "store/DemoData.h"
#include "store/Normalisers.h"
#include "store/Schema.h"
#include "store/ServerOffice.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "store/YearStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

const int kDateStyleWestern = 2;   // DateStyleList: 1 和暦, 2 西暦
const int kTaxPerInvoice = 1;      // TaxNoticeList: 1 請求書毎
const int kFractionUnitYen = 1;    // FractionUnitList: 1 円未満
const int kRoundingCutOff = 1;     // RoundingList: 1 切り捨て
const int kTaxRatePercent = 10;
const int kReducedTaxRatePercent = 8; // food and drink since October 2019
const int kCompanyRates[5] = {100, 95, 90, 85, 80};

// Flushes a closed file to the disk before it is moved into place.
void syncToDisk(const QString &path)
{
    // The file is opened read-write so its handle can be flushed: _commit on Windows and fsync
    // elsewhere push the data to the disk before the rename makes it the store.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw StoreError(StoreCode::IoError, path, u"cannot flush the new database: "_qs + f.errorString());
#ifdef Q_OS_WIN
    const int rc = _commit(f.handle());
#else
    const int rc = ::fsync(f.handle());
#endif
    if (rc != 0)
        throw StoreError(StoreCode::IoErrorFsync, path, u"cannot flush the new database to the disk"_qs);
}

// Why the office's server database cannot take a new office; "" when it can.
QString serverRefusal(const QString &url)
{
    Database db;
    db.openServer(url);
    if (ServerOfficeExists(db)) {
        const QList<int> years = ServerYears(db);
        return u"the database already holds an office (years %1); init never overwrites it"_qs.arg(
            years.isEmpty() ? u"none"_qs : QString::number(years.first()) + u'-' + QString::number(years.last()));
    }
    return QString();
}

// The office's database on the server: the year's schema, its first rows and the marker, in
// one transaction, so a failed run leaves the database as it was.
QString createOnServer(const QString &url, const NewStoreOptions &o)
{
    Database db;
    // The connection is opened with the year's schema, so the tables created below land in it. The
    // marker is written before commit, so the year becomes known only together with its rows.
    db.openServer(url, YearSchema(o.year));
    Transaction tx(db);
    CreateServerYear(db, o.year);
    StoreInit::writeInitialRows(db, o);
    if (o.demoCustomers > 0)
        DemoData::fill(db, o);
    WriteServerYearMarker(db, o.year);
    tx.commit();
    return url;
}

} // namespace

QString StoreInit::periodStartText(int year, int startMonth)
{
    return QDate(year, startMonth, 1).toString(u"yyyyMMdd"_qs);
}

QString StoreInit::periodEndText(int year, int startMonth)
{
    // This gives the day before the start month one year on. For year 2000 and month 4 the steps
    // are 2000-04-01, then 2001-04-01, then "20010331"; for month 1 the result is "20001231".
    return QDate(year, startMonth, 1).addYears(1).addDays(-1).toString(u"yyyyMMdd"_qs);
}

QString StoreInit::check(const QString &dataDir, const NewStoreOptions &o)
{
    // The period ends in the following year, so a year of 9998 ends at most in 9999.
    if (o.year < 1900 || o.year > 9998)
        return u"the fiscal year must be from 1900 to 9998, not %1"_qs.arg(o.year);
    if (o.startMonth < 1 || o.startMonth > 12)
        return u"the start month must be from 1 to 12, not %1"_qs.arg(o.startMonth);
    if (o.closingDay < 1 || o.closingDay > 31)
        return u"the closing day must be from 1 to 31, not %1"_qs.arg(o.closingDay);
    if (o.demoCustomers < 0)
        return u"the number of demo customers cannot be negative"_qs;
    // A server office is judged by its database alone, so the folder checks below are not run for
    // it.
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty())
        return serverRefusal(url);
    const QString marker = FindFileNoCase(dataDir, u"NENDO"_qs);
    if (!marker.isEmpty())
        return u"a year store already exists in %1 (year marker %2); init never overwrites it"_qs.arg(
            dataDir, QFileInfo(marker).fileName());
    const QString yearDb = FindFileNoCase(yearFolderPath(dataDir, o.year), u"MASTER.MDB"_qs);
    if (!yearDb.isEmpty())
        return u"a year store already exists: %1; init never overwrites it"_qs.arg(yearDb);
    // Without a marker the office works on Master.mdb; a marker would hide it.
    const QString plainDb = FindFileNoCase(dataDir, u"Master.mdb"_qs);
    if (!plainDb.isEmpty())
        return u"the office folder already holds a database (%1); init never replaces it"_qs.arg(plainDb);
    // An existing plain file cannot hold a year folder. A path that does not exist yet passes,
    // since create makes it with mkpath.
    if (QFileInfo::exists(dataDir) && !QFileInfo(dataDir).isDir())
        return u"%1 is not a folder"_qs.arg(dataDir);
    return QString();
}

QString StoreInit::create(const QString &dataDir, const NewStoreOptions &o)
{
    // check runs again here, so create refuses exactly what check reports, thrown as a StoreError
    // with CantOpen.
    const QString reason = check(dataDir, o);
    if (!reason.isEmpty())
        throw StoreError(StoreCode::CantOpen, dataDir, reason);
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty())
        return createOnServer(url, o);

    const QString folder = yearFolderPath(dataDir, o.year);
    // This is recorded before mkpath, so clean-up removes only a folder that this call created.
    const bool folderCreated = !QFileInfo::exists(folder);
    if (folderCreated && !QDir().mkpath(folder))
        throw StoreError(StoreCode::CantOpen, folder, u"cannot create the year folder"_qs);
    const QString finalPath = QDir(folder).filePath(u"MASTER.MDB"_qs);
    const QString workPath = QDir(folder).filePath(u"MASTER.MDB.new"_qs);

    // This clean-up is shared by every failure before the rename. After the rename the work file
    // is gone, so the second handler removes finalPath instead.
    auto cleanUp = [&] {
        QFile::remove(workPath);
        QFile::remove(workPath + u"-journal"_qs);
        if (folderCreated)
            QDir().rmdir(folder); // only when still empty
    };
    try {
        // A work file left by a run that broke off is removed, so the build starts from an empty
        // file.
        QFile::remove(workPath);
        {
            // The inner scope closes the database before the file is flushed and renamed. If
            // anything throws first, tx rolls back on its own.
            Database db;
            db.open(workPath, Database::OpenMode::CreateIfMissing);
            // The work file is thrown away when anything fails, so it is built without a
            // journal and synced once at the end.
            db.executeScript(u"PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"_qs);
            Transaction tx(db);
            Schema::create(db);
            writeInitialRows(db, o);
            if (o.demoCustomers > 0)
                DemoData::fill(db, o);
            tx.commit();
        }
        syncToDisk(workPath);
        // Another run may have made the store since check. QFile::rename also returns false when
        // the target exists, but this test names the case.
        if (QFileInfo::exists(finalPath))
            throw StoreError(StoreCode::CantOpen, finalPath, u"a year store appeared meanwhile; init never overwrites it"_qs);
        if (!QFile::rename(workPath, finalPath))
            throw StoreError(StoreCode::CantOpen, finalPath, u"cannot move the new database into place"_qs);
    } catch (...) {
        cleanUp();
        throw;
    }
    try {
        // The marker comes last, so a store is visible only once its database is complete. If
        // writing the marker fails, the moved database and any folder made by this call are
        // removed again.
        WriteYearMarker(dataDir, o.year);
    } catch (...) {
        QFile::remove(finalPath);
        if (folderCreated)
            QDir().rmdir(folder);
        throw;
    }
    return finalPath;
}

void StoreInit::writeInitialRows(Database &db, const NewStoreOptions &o)
{
    Transaction tx(db);
    // Text columns without a value get one blank, just as the company name does when it is empty.
    const Value blank(u" "_qs);
    // The parameters follow the column list except for Ki (1) and shurui1..4 (0), which are
    // literals. The closing day fills both Sime and SDate, and each rate or percentage goes in as
    // a Currency of that many yen.
    db.execute(u"INSERT INTO Com (Kaisya, Tenmei, Ryaku, Tel, Fax, Yubin, Addr1, Addr2, Ki, SKai, EKai, sTuki,"
               " Sime, SDate, Zeituuchi, HsuType, Hsu, Hiz, Zeiritu, Kake1, Kake2, Kake3, Kake4, Kake5,"
               " Bank1, Bank2, Bank3, Bank4, Mise1, Mise2, Mise3, Mise4, shurui1, shurui2, shurui3, shurui4,"
               " koza1, koza2, koza3, koza4, KeigenZeiritu, TorokuNo)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
               " ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?)"_qs,
               {EmptyToSpace(o.company), blank, blank, blank, blank, blank, blank, blank,
                periodStartText(o.year, o.startMonth), periodEndText(o.year, o.startMonth), o.startMonth,
                o.closingDay, o.closingDay, kTaxPerInvoice, kFractionUnitYen, kRoundingCutOff,
                kDateStyleWestern, Currency::fromYen(kTaxRatePercent), Currency::fromYen(kCompanyRates[0]),
                Currency::fromYen(kCompanyRates[1]), Currency::fromYen(kCompanyRates[2]),
                Currency::fromYen(kCompanyRates[3]), Currency::fromYen(kCompanyRates[4]), blank, blank, blank,
                blank, blank, blank, blank, blank, blank, blank, blank, blank,
                Currency::fromYen(kReducedTaxRatePercent), blank});
    db.execute(u"INSERT INTO Eig (Code, Namae, DurNo, DnyNo) VALUES (1, ?, 1, 1)"_qs, {u"本社"_qs});
    db.execute(u"INSERT INTO Tbn (Code, Namae) VALUES (1, ?)"_qs, {u"通常"_qs});
    // The list-paper heights; no password row, so the password is empty until changed.
    db.execute(u"INSERT INTO zSysFunc (Code, contents) VALUES (21, ?), (23, ?)"_qs, {u"6720"_qs, u"16080"_qs});
    tx.commit();
}

