/*
 * Keeps files that hold customers' bank accounts to their owner. KeepToOwner narrows the
 * permissions of one existing path. WritePrivateFile writes a request file through a QSaveFile
 * whose work file is made owner-only before any byte is written, and it runs the output refusal
 * check both before opening and again just before the commit. KeepStoreToOwner applies KeepToOwner
 * to the store's file, its journal and its folder, but only for a file store in which
 * StoreHoldsAccounts finds an account typed in.
 */
#include "store/PrivateFiles.h"

#include "store/Database.h"
#include "store/OutputGuard.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the owner's execute bit, without which even its owner could not enter it.
constexpr QFileDevice::Permissions OwnerFolder = OwnerFile | QFileDevice::ExeOwner;

} // namespace

void KeepToOwner(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    // setPermissions replaces the whole permission set, so every group and other bit is dropped,
    // not just the write bits.
    QFile::setPermissions(path, info.isDir() ? OwnerFolder : OwnerFile);
}

void WritePrivateFile(const QString &path, const QByteArray &bytes)
{
    if (const QString refusal = OutputFileRefusal(path); !refusal.isEmpty())
        throw StoreError(StoreCode::CantOpen, path, refusal);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw StoreError(StoreCode::CantOpen, path, u"ファイルを書けません: "_qs + out.errorString());
    // The work file is private before the first byte goes into it.
    out.setPermissions(OwnerFile);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        throw StoreError(StoreCode::IoError, path, u"ファイルを書けません: "_qs + out.errorString());
    }
    // The refusal check is repeated right before the work file replaces the target, and
    // cancelWriting discards the work file so that nothing stays behind.
    if (const QString refusal = OutputFileRefusal(path); !refusal.isEmpty()) {
        out.cancelWriting();
        throw StoreError(StoreCode::CantOpen, path, refusal);
    }
    if (!out.commit())
        throw StoreError(StoreCode::IoError, path, u"ファイルを書けません: "_qs + out.errorString());
}

bool StoreHoldsAccounts(Database &db)
{
    // A store from before the accounts (a backup is taken without upgrading it) has none.
    if (!db.columns(u"Tor"_qs).contains(u"FkKoza"_qs, Qt::CaseInsensitive)
        || !db.columns(u"Com"_qs).contains(u"FkKoza"_qs, Qt::CaseInsensitive))
        return false;
    // COALESCE turns a Null field into empty text, so Null and blank-only fields both count as not
    // typed in.
    const QString typed = u" WHERE TRIM(COALESCE(FkKoza, '')) <> '' OR TRIM(COALESCE(FkMeigi, '')) <> ''"_qs;
    // scalar gives Null when no row matches, so any single row with an account in either table is
    // enough; in Com only FkKoza is checked.
    return !db.scalar(u"SELECT 1 FROM Tor"_qs + typed).isNull()
           || !db.scalar(u"SELECT 1 FROM Com WHERE TRIM(COALESCE(FkKoza, '')) <> ''"_qs).isNull();
}

void KeepStoreToOwner(Database &db)
{
    // A store on a server has no file here: the server keeps its own data.
    if (db.isServer() || db.path().isEmpty() || !StoreHoldsAccounts(db))
        return;
    KeepToOwner(db.path());
    // The journal may not exist at this moment; KeepToOwner leaves a missing path alone.
    KeepToOwner(db.path() + u"-journal"_qs);
    KeepToOwner(QFileInfo(db.path()).absolutePath());
}
