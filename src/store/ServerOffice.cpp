/*
 * Finds the office's PostgreSQL server and keeps each fiscal year in its own schema named y plus
 * the year number. The URL comes from --data itself or from the first line of a DATABASE.URL file
 * in the data directory, and it is refused if it carries a password. The rondo schema holds the
 * bookkeeping: rondo.years lists the created years and rondo.nendo holds the year in use.
 * CreateServerYear creates that bookkeeping on first use, then the year schema, switches to it and
 * builds the tables. OpenServerYear reconnects only when needed, then selects the year's schema.
 */
#include "store/ServerOffice.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"
#include "store/StoreUpgrades.h"
#include "store/YearStore.h"

#include <QFile>
#include <libpq-fe.h>

namespace {

const QString kUrlFile = u"DATABASE.URL"_qs;

} // namespace

bool IsServerUrl(const QString &text)
{
    const QString t = text.trimmed();
    // Only the scheme prefix decides, ignoring case and surrounding whitespace.
    return t.startsWith(u"postgresql://"_qs, Qt::CaseInsensitive) || t.startsWith(u"postgres://"_qs, Qt::CaseInsensitive);
}

QString ServerUrlRefusal(const QString &url)
{
    char *error = nullptr;
    // On a parse failure libpq hands back an error message that must be released with PQfreemem.
    PQconninfoOption *options = PQconninfoParse(url.trimmed().toUtf8().constData(), &error);
    if (!options) {
        PQfreemem(error);
        return u"データベースの URL を読めません（postgresql://サーバー/データベース の形で書いてください）。"_qs;
    }
    bool password = false;
    // The option array ends at an entry whose keyword is null; an empty password value does not
    // count.
    for (PQconninfoOption *o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            password = true;
    PQconninfoFree(options);
    if (password)
        return u"データベースの URL にパスワードが含まれています。URL からパスワードを除き、パスワードは利用者の "
               "pgpass ファイルに書いてください。"_qs;
    return QString();
}

QString ServerDatabaseName(const QString &url)
{
    QString name;
    // Parse errors are ignored, so an unreadable URL or one without dbname gives an empty name.
    if (PQconninfoOption *options = PQconninfoParse(url.trimmed().toUtf8().constData(), nullptr)) {
        for (PQconninfoOption *o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "dbname") == 0 && o->val)
                name = QString::fromUtf8(o->val);
        PQconninfoFree(options);
    }
    return name;
}

QString OfficeServerUrl(const QString &dataDir)
{
    QString url;
    // Names the origin of the URL so that an Auth refusal points at the file or at the --data
    // argument.
    QString source = u"--data"_qs;
    if (IsServerUrl(dataDir)) {
        url = dataDir.trimmed();
    } else {
        const QString file = FindFileNoCase(dataDir, kUrlFile);
        // No DATABASE.URL means the office is not on a server, so an empty URL is returned rather
        // than an error.
        if (file.isEmpty())
            return QString();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw StoreError(StoreCode::CantOpen, file, u"DATABASE.URL を読めません: "_qs + f.errorString());
        // Only the first line is read, up to 4096 bytes.
        url = QString::fromUtf8(f.readLine(4096)).trimmed();
        source = file;
        if (!IsServerUrl(url))
            throw StoreError(StoreCode::Format, file,
                             u"DATABASE.URL にデータベースの URL（postgresql://サーバー/データベース）を1行で書いてください。"_qs);
    }
    if (const QString refusal = ServerUrlRefusal(url); !refusal.isEmpty())
        throw StoreError(StoreCode::Auth, source, refusal);
    return url;
}

QString YearSchema(int year)
{
    // The number is not padded: year 5 gives "y5".
    return u"y"_qs + QString::number(year);
}

bool ServerOfficeExists(Database &db)
{
    // Asks information_schema instead of reading rondo.nendo, which would raise an error if the
    // table did not exist yet.
    return db.scalar(u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'rondo' "
                     "AND table_name = 'nendo'"_qs)
               .toInt()
           > 0;
}

int ReadServerYearMarker(Database &db)
{
    if (!ServerOfficeExists(db))
        throw StoreError(StoreCode::CantOpen, db.path(),
                         u"このデータベースにはロンドのデータがありません（rondo-batch init または migrate で作ります）。"_qs);
    const Value year = db.scalar(u"SELECT year FROM rondo.nendo"_qs);
    if (year.isNull())
        throw StoreError(StoreCode::Format, db.path(), u"データベースに運用中の年度がありません。"_qs);
    return year.toInt();
}

void WriteServerYearMarker(Database &db, int year)
{
    // Keeps nendo at one row: it inserts only when the update touched nothing.
    if (db.execute(u"UPDATE rondo.nendo SET year = ?"_qs, {year}) == 0)
        db.execute(u"INSERT INTO rondo.nendo (year) VALUES (?)"_qs, {year});
}

QList<int> ServerYears(Database &db)
{
    QList<int> years;
    if (!ServerOfficeExists(db))
        return years;
    // The join drops listed years whose schema no longer exists.
    Statement st(db, u"SELECT r.year FROM rondo.years r JOIN information_schema.schemata s ON "
                     "s.schema_name = 'y' || CAST(r.year AS text) ORDER BY r.year"_qs);
    while (st.step())
        years << st.column(0).toInt();
    return years;
}

bool ServerHasYear(Database &db, int year)
{
    return ServerYears(db).contains(year);
}

void CreateServerYear(Database &db, int year)
{
    if (ServerHasYear(db, year))
        throw StoreError(StoreCode::CantOpen, db.path(), u"%1年度のデータはもうあります。"_qs.arg(year));
    // IF NOT EXISTS lets the first year create the bookkeeping, and later years leave it
    // unchanged.
    db.executeScript(u"CREATE SCHEMA IF NOT EXISTS rondo; "
                     "CREATE TABLE IF NOT EXISTS rondo.nendo (year integer NOT NULL); "
                     "CREATE TABLE IF NOT EXISTS rondo.years (year integer PRIMARY KEY, version integer NOT NULL)"_qs);
    db.executeScript(u"CREATE SCHEMA "_qs + YearSchema(year));
    // Clears a row left behind by a dropped schema, so the insert cannot collide on the primary
    // key.
    db.execute(u"DELETE FROM rondo.years WHERE year = ?"_qs, {year});
    db.execute(u"INSERT INTO rondo.years (year, version) VALUES (?, 0)"_qs, {year});
    // The schema is selected before Schema::create so that the tables are created inside it.
    db.useSchema(YearSchema(year));
    Schema::create(db);
}

void OpenServerYear(Database &db, const QString &url, int year)
{
    // Reuses the open connection when it is already a server connection to the same URL.
    if (!db.isServer() || db.path() != url)
        db.openServer(url);
    if (!ServerHasYear(db, year)) {
        // Closing first means a missing year leaves no connection open.
        db.close();
        throw StoreError(StoreCode::CantOpen, url, u"データベースに%1年度のデータがありません。"_qs.arg(year));
    }
    db.useSchema(YearSchema(year));
}
