#include "yearend/AnnualUpdate.h"

#include "framework/NumberPictures.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/ServerOffice.h"
#include "store/Statement.h"
#include "store/StoreCheck.h"
#include "store/StoreCopy.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"
#include "store/StoreTransfer.h"
#include "store/Transaction.h"
#include "store/YearStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <stdexcept>

namespace {

// The old year's store inside the new one's connection while a run works (on the server the
// old year's own schema).
const QString kOld = u"OldYear"_qs;

const QString kAmountsZero =
    u"Gaku = 0, HGaku = 0, NGaku = 0, KGaku = 0, Zeigaku = 0, KTotal = 0, Genkin = 0, Kogite = 0, "
    "Furikomi = 0, Tegata = 0, Sousai = 0, Chousei = 0, NTotal = 0, Point = 0"_qs;

const QString kSameLedger = u"%1.TorCode = %2.TorCode AND %1.NouCode = %2.NouCode AND %1.EigCode = %2.EigCode"_qs;

QString sameLedger(const QString &a, const QString &b)
{
    return kSameLedger.arg(a, b);
}

[[noreturn]] void refuse(const QString &reason)
{
    throw std::invalid_argument(reason.toStdString());
}

// The old year's store: its year folder's MASTER.MDB, or without a marker the office's own
// database. Empty when there is none.
QString oldStorePath(const QString &dataDir, bool yearMarkerPresent, int oldYear)
{
    const QString inFolder = yearDatabasePath(dataDir, oldYear);
    if (QFileInfo(inFolder).isFile())
        return inFolder;
    if (!yearMarkerPresent) {
        const QString office = noMarkerDatabasePath(dataDir);
        if (QFileInfo(office).isFile())
            return office;
    }
    return QString();
}

// A period text yyyymmdd one year on; a month's last day stays the month's last day (the
// end of February moves to the 29th in a leap year and back). Empty when it is no date.
QString yearLater(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), u"yyyyMMdd"_qs);
    if (!d.isValid())
        return QString();
    QDate next = d.addYears(1);
    if (d.day() == d.daysInMonth())
        next = QDate(next.year(), next.month(), next.daysInMonth());
    return next.toString(u"yyyyMMdd"_qs);
}

// Empties the copied store of the old year's movements and amounts (month rows 101 keep
// theirs).
void clearOldYear(Database &db)
{
    db.execute(u"DELETE FROM Dur"_qs);
    db.execute(u"DELETE FROM Dud"_qs);
    db.execute(u"DELETE FROM Dny"_qs);
    db.execute(u"DELETE FROM Temp"_qs);
    db.execute(u"DELETE FROM TempUri"_qs);
    db.execute(u"UPDATE Tto SET Zan = 0"_qs);
    db.execute(u"UPDATE TtoD SET Zenkaigaku = 0, "_qs + kAmountsZero + u" WHERE Getudo <> 101"_qs);
}

int fiscalStartMonth(Database &db)
{
    const int month = NullToZero(db.scalar(u"SELECT sTuki FROM Com"_qs)).toInt();
    return month >= 1 && month <= 12 ? month : 4;
}

// Carries the group's balances and adds what the new store still lacks; `old` names the old
// year's store in the connection.
void rollOver(Database &db, const QString &old, const AnnualUpdateRequest &request, int newYear,
              AnnualUpdateResult &result)
{
    const QString oldTto = old + u".Tto"_qs;
    const QString oldTtoD = old + u".TtoD"_qs;

    result.headersAdded = db.execute(
        u"INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, SeiFlag, Nendo, Zan, Sime, "
        "EigCode) SELECT o.TorCode, o.TorNamae, o.TbnCode, o.TbnNamae, o.NouCode, o.NouNamae, o.SeiFlag, o.Nendo, "
        "o.Zan, o.Sime, o.EigCode FROM "_qs
        + oldTto + u" o WHERE NOT EXISTS (SELECT 1 FROM Tto t WHERE "_qs + sameLedger(u"t"_qs, u"o"_qs) + u')');

    db.execute(u"UPDATE Tto SET Nendo = ? WHERE Nendo = ?"_qs, {newYear, request.oldYear});

    result.monthRowsAdded = db.execute(
        u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, "
        "KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, Chousei, NTotal, Point) SELECT o.TorCode, o.NouCode, "
        "o.EigCode, o.Getudo, o.Zenkaigaku, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM "_qs
        + oldTtoD + u" o WHERE NOT EXISTS (SELECT 1 FROM TtoD d WHERE "_qs + sameLedger(u"d"_qs, u"o"_qs)
        + u" AND d.Getudo = o.Getudo)"_qs);

    result.balancesCarried = db.execute(
        u"UPDATE Tto SET Zan = (SELECT o.Zan FROM "_qs + oldTto + u" o WHERE "_qs + sameLedger(u"o"_qs, u"Tto"_qs)
            + u"), Nendo = ? WHERE Sime = ? AND EXISTS (SELECT 1 FROM "_qs + oldTto + u" o WHERE "_qs
            + sameLedger(u"o"_qs, u"Tto"_qs) + u')',
        {newYear, request.closingDay});

    db.execute(u"UPDATE TtoD SET Zenkaigaku = (SELECT t.Zan FROM Tto t WHERE "_qs + sameLedger(u"t"_qs, u"TtoD"_qs)
                   + u") WHERE Getudo <> 101 AND EXISTS (SELECT 1 FROM Tto t WHERE "_qs
                   + sameLedger(u"t"_qs, u"TtoD"_qs) + u" AND t.Sime = ?)"_qs,
               {request.closingDay});

    result.openingRowsAdded = db.execute(
        u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, "
        "KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, Chousei, NTotal, Point) SELECT s.TorCode, s.NouCode, "
        "s.EigCode, 0, s.Zenkaigaku, s.Gaku, s.HGaku, s.NGaku, s.KGaku, s.Zeigaku, s.KTotal, s.Genkin, s.Kogite, "
        "s.Furikomi, s.Tegata, s.Sousai, s.Chousei, s.NTotal, s.Point FROM TtoD s WHERE s.Getudo = ? AND NOT EXISTS "
        "(SELECT 1 FROM TtoD z WHERE "_qs
            + sameLedger(u"z"_qs, u"s"_qs) + u" AND z.Getudo = 0)"_qs,
        {fiscalStartMonth(db)});
}

// Moves the company period on to the new year and empties the opening balances. A period
// that already starts in the new year was moved by an earlier run and stays.
bool startNewYear(Database &db, int newYear)
{
    Statement com(db, u"SELECT SKai, EKai, Ki FROM Com"_qs);
    if (!com.step())
        refuse(u"会社設定がありません。"_qs);
    const QString start = NullToEmpty(com.column(0)).trimmed();
    const QString end = NullToEmpty(com.column(1)).trimmed();
    const int ki = NullToZero(com.column(2)).toInt();
    com.reset();

    bool moved = false;
    if (start.left(4) != TrimStr(newYear)) {
        const QString newStart = yearLater(start);
        const QString newEnd = yearLater(end);
        if (newStart.isEmpty() || newEnd.isEmpty())
            refuse(u"会社設定の期首・期末が日付ではありません。"_qs);
        db.execute(u"UPDATE Com SET SKai = ?, EKai = ?, Ki = ?"_qs, {newStart, newEnd, ki + 1});
        moved = true;
    }
    db.execute(u"DELETE FROM SyokiZan"_qs);
    return moved;
}

bool hasRow(Database &db, const QString &sql)
{
    Statement st(db, sql);
    return st.step();
}

// The doubts about starting the new year. `old` prefixes the old year's tables; storeMade:
// the connection's own Tto is the new year's (else nothing is carried yet, and only the old
// year is there).
NewYearStartDoubts doubtsIn(Database &db, const QString &old, int closingDay, bool storeMade)
{
    NewYearStartDoubts doubts;
    doubts.oldYearUnworked = !hasRow(db, u"SELECT 1 FROM %1Dur LIMIT 1"_qs.arg(old))
                             && !hasRow(db, u"SELECT 1 FROM %1Dny LIMIT 1"_qs.arg(old));
    const QString differs = storeMade ? u"FROM %1Tto o INNER JOIN Tto t ON "_qs.arg(old) + sameLedger(u"t"_qs, u"o"_qs)
                                            + u" WHERE COALESCE(t.Zan, 0) <> COALESCE(o.Zan, 0)"_qs
                                      : u"FROM %1Tto o WHERE COALESCE(o.Zan, 0) <> 0"_qs.arg(old);
    Statement days(db, u"SELECT DISTINCT o.Sime "_qs + differs + u" AND o.Sime <> ? ORDER BY o.Sime"_qs);
    days.bind(1, closingDay);
    while (days.step())
        doubts.closingDaysNotCarried << days.column(0).toInt();
    return doubts;
}

// Why starting the new year is refused because it has started already; "" when it has not.
QString alreadyStarted(const QString &dataDir, bool yearMarkerPresent, const AnnualUpdateRequest &request)
{
    if (!request.startNewYear)
        return QString();
    const int newYear = request.oldYear + 1;
    const QString refusal = u"%1年度はもう始まっています（%2）。繰り越しだけなら、新年度でスタートせずに実行してください。"_qs;
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty()) {
        Database db;
        db.openServer(url);
        const int markerYear = ReadServerYearMarker(db);
        return markerYear >= newYear ? refusal.arg(newYear).arg(u"データベースの運用年度は%1年度"_qs.arg(markerYear))
                                     : QString();
    }
    if (yearMarkerPresent) {
        const int markerYear = ReadYearMarker(dataDir);
        return markerYear >= newYear ? refusal.arg(newYear).arg(u"年度ファイル NENDO は%1年度"_qs.arg(markerYear))
                                     : QString();
    }
    const QString newStore = yearDatabasePath(dataDir, newYear);
    if (!QFileInfo(newStore).isFile())
        return QString();
    Database db;
    db.open(newStore);
    const QString start = NullToEmpty(db.scalar(u"SELECT SKai FROM Com"_qs)).trimmed();
    return start.left(4) == TrimStr(newYear) ? refusal.arg(newYear).arg(u"新年度の期首は "_qs + start) : QString();
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw StoreError(StoreCode::CantOpen, path, u"年度フォルダを作成できません。"_qs);
}

// The run on the office's server database: the new year's schema is made, filled and carried
// in one transaction under the new year's lock (a second run for the same year waits for it
// within the bounded wait, then finds the schema made), and the year the office works in moves
// on in the same transaction. A failure leaves the database as it was.
AnnualUpdateResult runOnServer(const QString &dataDir, const QString &url, const AnnualUpdateRequest &request)
{
    AnnualUpdateResult result;
    result.newYear = request.oldYear + 1;
    const QString old = YearSchema(request.oldYear);
    const QString fresh = YearSchema(result.newYear);
    result.storePath = url + u" ("_qs + fresh + u')';
    Database db;
    OpenServerYear(db, url, request.oldYear);
    CheckYearStore(db);
    if (ServerHasYear(db, result.newYear)) {
        db.useSchema(fresh);
        CheckYearStore(db);
    }
    db.useSchema(fresh);
    Transaction tx(db);
    if (const QString refusal = alreadyStarted(dataDir, true, request); !refusal.isEmpty())
        refuse(refusal); // another run started the new year while this one waited
    result.storeCreated = !ServerHasYear(db, result.newYear);
    if (result.storeCreated) {
        CreateServerYear(db, result.newYear);
        CopyStoreTablesFrom(db, old);
        clearOldYear(db);
    }
    rollOver(db, old, request, result.newYear, result);
    if (request.startNewYear && !request.startAnyway) {
        if (const NewYearStartDoubts doubts = doubtsIn(db, old + u'.', request.closingDay, true); doubts.any())
            refuse(doubts.text(request));
    }
    if (request.startNewYear) {
        result.newYearStarted = startNewYear(db, result.newYear);
        WriteServerYearMarker(db, result.newYear);
        result.markerWritten = true;
    }
    tx.commit();
    return result;
}

} // namespace

QString CheckAnnualUpdate(const QString &dataDir, bool yearMarkerPresent, const AnnualUpdateRequest &request)
{
    if (request.closingDay < 1 || request.closingDay > 31)
        return u"締め日が不適切です。"_qs;
    if (request.oldYear < 1900 || request.oldYear > 9997)
        return u"旧年度が不適切です。"_qs;
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty()) {
        Database db;
        db.openServer(url);
        if (!ServerHasYear(db, request.oldYear))
            return u"%1年度のデータがありません。"_qs.arg(request.oldYear);
    } else if (oldStorePath(dataDir, yearMarkerPresent, request.oldYear).isEmpty()) {
        return u"%1年度のデータがありません。"_qs.arg(request.oldYear);
    }
    return alreadyStarted(dataDir, yearMarkerPresent, request);
}

QString NewYearStartDoubts::text(const AnnualUpdateRequest &request) const
{
    QStringList lines;
    if (!closingDaysNotCarried.isEmpty()) {
        QStringList days;
        for (int day : closingDaysNotCarried)
            days << QString::number(day) + u'日';
        lines << u"締日 %1 の得意先の残高は、まだ%2年度に繰り越されていません。"_qs.arg(days.join(u'、'))
                     .arg(request.oldYear + 1);
    }
    if (oldYearUnworked)
        lines << u"%1年度には伝票も入金もありません（%1年度は始まったばかりではありませんか）。"_qs.arg(request.oldYear);
    return lines.join(u'\n');
}

NewYearStartDoubts FindNewYearStartDoubts(const QString &dataDir, bool yearMarkerPresent,
                                          const AnnualUpdateRequest &request)
{
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty()) {
        if (!request.startNewYear)
            return {};
        Database db;
        db.openServer(url);
        if (!ServerHasYear(db, request.oldYear + 1)) {
            OpenServerYear(db, url, request.oldYear);
            return doubtsIn(db, QString(), request.closingDay, false);
        }
        OpenServerYear(db, url, request.oldYear + 1);
        return doubtsIn(db, YearSchema(request.oldYear) + u'.', request.closingDay, true);
    }
    const QString oldPath = oldStorePath(dataDir, yearMarkerPresent, request.oldYear);
    if (!request.startNewYear || oldPath.isEmpty())
        return {};
    const QString newStore = yearDatabasePath(dataDir, request.oldYear + 1);
    Database db;
    if (!QFileInfo(newStore).isFile()) {
        db.open(oldPath);
        return doubtsIn(db, QString(), request.closingDay, false);
    }
    db.open(newStore);
    db.attach(oldPath, kOld);
    return doubtsIn(db, kOld + u'.', request.closingDay, true);
}

AnnualUpdateResult RunAnnualUpdate(const QString &dataDir, bool yearMarkerPresent, const AnnualUpdateRequest &request)
{
    if (const QString reason = CheckAnnualUpdate(dataDir, yearMarkerPresent, request); !reason.isEmpty())
        refuse(reason);
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty())
        return runOnServer(dataDir, url, request);

    AnnualUpdateResult result;
    result.newYear = request.oldYear + 1;
    const QString oldPath = oldStorePath(dataDir, yearMarkerPresent, request.oldYear);
    {
        Database old;
        old.open(oldPath);
        CheckYearStore(old);
    }
    const QString newFolder = yearFolderPath(dataDir, result.newYear);
    const bool folderMade = !QFileInfo(newFolder).isDir();
    makeFolder(newFolder);
    result.storePath = yearDatabasePath(dataDir, result.newYear);

    // One run at a time for the new year; a lock left by a program that died is taken over.
    QLockFile turn(QDir(newFolder).filePath(u"MASTER.MDB.lock"_qs));
    turn.setStaleLockTime(0);
    if (!turn.tryLock(static_cast<int>(Database::defaultWaitLimit.count()))) {
        if (folderMade)
            QDir().rmdir(newFolder);
        throw StoreError(StoreCode::Busy, result.storePath, u"他の端末がデータを使用中です。"_qs);
    }
    result.storeCreated = !QFileInfo(result.storePath).isFile();

    // A new store is built under a work name and takes its place only when complete.
    const QString workPath = result.storeCreated ? result.storePath + u".new"_qs : result.storePath;
    try {
        if (const QString refusal = alreadyStarted(dataDir, yearMarkerPresent, request); !refusal.isEmpty())
            refuse(refusal); // another run started the new year while this one waited
        Database db;
        if (result.storeCreated) {
            QFile::remove(workPath); // left by a run that broke off
            db.open(workPath, Database::OpenMode::CreateIfMissing);
            CopyStoreForBuilding(db, oldPath);
        } else {
            db.open(workPath);
            CheckYearStore(db);
        }
        db.attach(oldPath, kOld);
        {
            Transaction tx(db);
            if (result.storeCreated)
                clearOldYear(db);
            rollOver(db, kOld, request, result.newYear, result);
            if (request.startNewYear && !request.startAnyway) {
                if (const NewYearStartDoubts doubts = doubtsIn(db, kOld + u'.', request.closingDay, true); doubts.any())
                    refuse(doubts.text(request));
            }
            if (request.startNewYear)
                result.newYearStarted = startNewYear(db, result.newYear);
            tx.commit();
        }
        db.detach(kOld);
        if (result.storeCreated)
            FinishBuiltStore(db);
        db.close();
        if (result.storeCreated && !QFile::rename(workPath, result.storePath))
            throw StoreError(StoreCode::CantOpen, result.storePath, u"新年度のデータを作成できません。"_qs);
    } catch (...) {
        if (result.storeCreated)
            QFile::remove(workPath);
        turn.unlock();
        if (folderMade)
            QDir().rmdir(newFolder); // only when nothing else is in it
        throw;
    }

    if (request.startNewYear && yearMarkerPresent) {
        WriteYearMarker(dataDir, result.newYear);
        result.markerWritten = true;
    }
    return result;
}
