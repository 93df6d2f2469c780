#include "store/OutputGuard.h"

#include "store/Database.h"
#include "store/YearStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// The database header's application id of a backup the program made ("RonB").
constexpr int kBackupMark = 0x526f6e42;

// What an existing file is, as far as the check needs to know.
struct Existing
{
    bool database = false;
    int applicationId = 0;
    int year = 0;
};

// The file an output to path writes: links followed, else the path in its resolved folder.
QFileInfo realFile(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    if (info.exists())
        return QFileInfo(info.canonicalFilePath());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QFileInfo(folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName()));
}

// The first column of the first row of a statement on a read-only connection; false when the
// statement fails (the file is no database, or no store).
bool firstValue(sqlite3 *db, const char *sql, QString *value)
{
    sqlite3_stmt *st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        const int rc = sqlite3_step(st);
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (rc == SQLITE_ROW && value)
            *value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return ok;
}

Existing inspect(const QFileInfo &file)
{
    Existing e;
    if (!file.isFile() || file.size() == 0)
        return e;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.filePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        QString id;
        if (firstValue(db, "PRAGMA application_id", &id)) {
            e.database = true;
            e.applicationId = id.toInt();
            QString start;
            if (firstValue(db, "SELECT SKai FROM Com", &start))
                e.year = start.trimmed().left(4).toInt();
        } else {
            // A file locked by another program's write is still a database; only a file whose
            // header is not one is something else.
            e.database = sqlite3_errcode(db) != SQLITE_NOTADB;
        }
    }
    sqlite3_close(db);
    return e;
}

QString shown(const QString &path, const QFileInfo &real)
{
    const QString given = QFileInfo(path).absoluteFilePath();
    return given == real.filePath() ? path : path + u"（"_qs + real.filePath() + u"）"_qs;
}

// The refusals every output shares; "" when nothing in them refuses. `backupName` lets a
// backup through under a backup's own name.
QString commonRefusal(const QString &path, const QFileInfo &real, bool backupName)
{
    if (real.isDir())
        return u"出力先 %1 はフォルダです。ファイル名を指定してください。"_qs.arg(shown(path, real));
    if (IsKeptFileName(real.fileName()) && !backupName)
        return u"出力先 %1 はロンドのデータのファイル（年度のデータ、年度ファイル、バックアップなど）です。別のファイル名にしてください。"_qs
            .arg(shown(path, real));
    return QString();
}

bool isBackupName(const QString &fileName)
{
    static const QRegularExpression backup(u"^back\\d+\\.MDB$"_qs, QRegularExpression::CaseInsensitiveOption);
    return backup.match(fileName).hasMatch();
}

} // namespace

QString OutputFileRefusal(const QString &path)
{
    const QFileInfo real = realFile(path);
    if (QString reason = commonRefusal(path, real, false); !reason.isEmpty())
        return reason;
    if (inspect(real).database)
        return u"出力先 %1 はデータベースのファイルです。別のファイル名にしてください。"_qs.arg(shown(path, real));
    return QString();
}

QString BackupFileRefusal(const QString &path, int storeYear)
{
    const QFileInfo real = realFile(path);
    const bool backupName = isBackupName(real.fileName());
    if (QString reason = commonRefusal(path, real, backupName); !reason.isEmpty())
        return reason;
    const Existing e = inspect(real);
    if (e.database && !(e.year == storeYear && (e.applicationId == kBackupMark || backupName)))
        return u"バックアップ先 %1 は、%2年度のバックアップではないデータベースのファイルです。別のファイル名にしてください。"_qs
            .arg(shown(path, real))
            .arg(storeYear);
    return QString();
}

int BackupMark()
{
    return kBackupMark;
}

void ClearBackupMark(Database &db)
{
    db.execute(u"PRAGMA application_id = 0"_qs);
}
