#include "yearend/YearRestore.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/OutputGuard.h"
#include "store/Statement.h"
#include "store/StoreCheck.h"
#include "store/StoreCopy.h"
#include "store/StoreCodes.h"
#include "store/ServerOffice.h"
#include "store/StoreError.h"
#include "store/StoreTransfer.h"
#include "store/Transaction.h"
#include "store/YearStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>

namespace {

// Whose store a database is: the company name and the fiscal year of its company record.
struct Owner
{
    QString company;
    int year = 0;
};

Owner ownerOf(Database &db)
{
    Owner owner;
    Statement com(db, u"SELECT Kaisya, SKai FROM Com"_qs);
    if (com.step()) {
        owner.company = NullToEmpty(com.column(0)).trimmed();
        owner.year = NullToEmpty(com.column(1)).trimmed().left(4).toInt();
    }
    return owner;
}

[[noreturn]] void refuse(const QString &file, const QString &reason)
{
    throw StoreError(StoreCode::CantOpen, file, reason);
}

// The store the office opens, and the year the marker names (0 without a marker).
QString officeStorePath(const QString &dataDir, int &markerYear)
{
    markerYear = YearMarkerExists(dataDir) ? ReadYearMarker(dataDir) : 0;
    return markerYear ? yearDatabasePath(dataDir, markerYear) : noMarkerDatabasePath(dataDir);
}

// Fills the work file with a copy of the backup, checked as every open checks a store and
// brought up to date, without the backup mark, on the disk with its journal back on. Every
// refusal names the backup, not the work file.
void buildWorkCopy(Database &work, const QString &workPath, const QString &from)
{
    const QString workName = QFileInfo(workPath).fileName();
    const QString fromName = QFileInfo(from).fileName();
    try {
        work.open(workPath);
        CopyStoreForBuilding(work, from);
        QString problem;
        if (!work.quickCheck(&problem))
            throw StoreError(StoreCode::Corrupt, from, u"データベースが壊れています: "_qs + problem);
        CheckYearStore(work);
    } catch (const StoreError &e) {
        if (StoreCode::primary(e.number()) == StoreCode::NotADatabase && e.source() == from)
            refuse(from, fromName + u" はデータベースのファイルではありません。"_qs);
        QString description = e.description();
        throw StoreError(e.number(), from, description.replace(workName, fromName));
    }
    ClearBackupMark(work);
    FinishBuiltStore(work);
}

// A store that cannot be opened for one of these reasons is replaced as a file; any other
// reason (a store of a newer version, the store in use) refuses the restore.
bool replaceableAsFile(const QString &storePath, const StoreError &e)
{
    const int primary = StoreCode::primary(e.number());
    return !QFileInfo::exists(storePath) || primary == StoreCode::NotADatabase || primary == StoreCode::Corrupt;
}

// The backup must be of the year and the company of the store it replaces.
void requireSameOwner(const QString &from, const Owner &backup, int year, const std::optional<Owner> &current)
{
    if (backup.year != year)
        refuse(from, u"%1 は%2年度のデータです。戻せるのは%3年度のデータだけです。"_qs.arg(QFileInfo(from).fileName())
                         .arg(backup.year)
                         .arg(year));
    if (current && backup.company != current->company)
        refuse(from, u"%1 は別の会社（%2）のデータです。戻せるのは%3のデータだけです。"_qs.arg(
                         QFileInfo(from).fileName(), backup.company, current->company));
}

// On the server: the year the office works in is replaced in one transaction under the year's
// lock (other PCs wait for it, or give up within the bounded wait); the year as it stood is
// first written as a store file beside the backup, under a dated name.
RestoreResult restoreOnServer(const QString &url, const QString &from)
{
    Database live;
    live.openServer(url);
    const int year = ReadServerYearMarker(live);
    OpenServerYear(live, url, year);
    CheckYearStore(live);
    const Owner current = ownerOf(live);

    QTemporaryDir workDir;
    if (!workDir.isValid())
        refuse(from, u"作業ファイルを作れません。"_qs);
    const QString workPath = workDir.filePath(u"MASTER.MDB"_qs);
    if (QFile touch(workPath); !touch.open(QIODevice::WriteOnly))
        refuse(from, u"作業ファイルを作れません: "_qs + touch.errorString());
    Database work;
    buildWorkCopy(work, workPath, from);
    requireSameOwner(from, ownerOf(work), year, current);

    RestoreResult result;
    result.storePath = url;
    result.keptAside = KeptAsidePath(QFileInfo(from).absoluteDir().filePath(u"MASTER.MDB"_qs), QDateTime::currentDateTime());
    Transaction tx(live);
    WriteYearToFile(live, result.keptAside, 0);
    EmptyStoreTables(live);
    CopyStoreRows(work, live);
    tx.commit();
    return result;
}

} // namespace

RestoreResult RestoreYearDatabase(const QString &dataDir, const QString &from)
{
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty()) {
        if (!QFileInfo(from).isFile())
            refuse(from, u"ファイルが見つかりません。"_qs);
        return restoreOnServer(url, from);
    }
    RestoreResult result;
    int markerYear = 0;
    result.storePath = officeStorePath(dataDir, markerYear);
    FinishInterruptedCompaction(result.storePath);

    const QFileInfo source(from);
    if (!source.isFile())
        refuse(from, u"ファイルが見つかりません。"_qs);
    if (QFileInfo::exists(result.storePath)
        && source.canonicalFilePath() == QFileInfo(result.storePath).canonicalFilePath())
        refuse(from, u"年度のデータそのものです。戻すのはバックアップのファイルです。"_qs);

    Database live;
    std::optional<Owner> current;
    try {
        live.open(result.storePath);
        CheckYearStore(live);
        current = ownerOf(live);
    } catch (const StoreError &e) {
        live.close();
        if (!replaceableAsFile(result.storePath, e) || markerYear == 0)
            throw;
    }

    QTemporaryFile workFile(QFileInfo(result.storePath).absoluteDir().filePath(u"MASTER.MDB.restore-XXXXXX"_qs));
    if (!workFile.open())
        refuse(result.storePath, u"作業ファイルを作れません: "_qs + workFile.errorString());
    const QString workPath = workFile.fileName();
    workFile.close();
    Owner backup;
    {
        Database work;
        buildWorkCopy(work, workPath, from);
        backup = ownerOf(work);
    }

    requireSameOwner(from, backup, current ? current->year : markerYear, current);

    const QDateTime now = QDateTime::currentDateTime();
    if (current) {
        result.keptAside = KeptAsidePath(result.storePath, now);
        live.replaceWith(workPath, result.keptAside);
        live.close();
        return result;
    }

    // Nobody can use a store that does not open: it is kept aside as a file, and the copy
    // takes its name in one step.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (QFileInfo::exists(result.storePath)) {
        permissions = QFileInfo(result.storePath).permissions();
        result.keptAside = KeptAsidePath(result.storePath, now);
        if (!QFile::copy(result.storePath, result.keptAside))
            refuse(result.storePath, u"今のデータを残せません: "_qs + result.keptAside);
    }
    QFile::setPermissions(workPath, permissions); // the work file was made private to this program
    if (std::rename(QFile::encodeName(workPath).constData(), QFile::encodeName(result.storePath).constData()) != 0)
        refuse(result.storePath, u"データを入れ替えられません。"_qs);
    workFile.setAutoRemove(false);
    return result;
}
