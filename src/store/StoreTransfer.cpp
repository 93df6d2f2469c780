/*
 * Moves a year's rows between databases table by table. Every statement is built from the table
 * and column lists of Schema, so both sides name the same columns. StoreFigures counts rows and
 * sums money so two copies can be compared. WriteYearToFile builds a new store file under a work
 * name, and WriteServerYearToFile runs it inside one server snapshot.
 */
#include "store/StoreTransfer.h"

#include "store/Database.h"
#include "store/PgEngine.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/StoreCodes.h"
#include "store/StoreCopy.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QFile>

#include <cstdio>

int64_t CopyStoreRows(Database &from, Database &to)
{
    int64_t copied = 0;
    for (const Schema::Table &t : Schema::tables()) {
        QStringList names, marks;
        for (const Schema::Field &f : t.fields) {
            names << f.name;
            marks << u"?"_qs;
        }
        // The read and the insert list the columns in the same order, so result column i binds to
        // parameter i+1. reset lets the one prepared insert be reused for the next row.
        Statement read(from, u"SELECT "_qs + names.join(u", "_qs) + u" FROM "_qs + t.name);
        Statement write(to, u"INSERT INTO "_qs + t.name + u" ("_qs + names.join(u", "_qs) + u") VALUES ("_qs
                                + marks.join(u", "_qs) + u')');
        const int n = static_cast<int>(names.size());
        while (read.step()) {
            for (int i = 0; i < n; ++i)
                write.bind(i + 1, read.column(i));
            write.run();
            write.reset();
            ++copied;
        }
    }
    return copied;
}

void CopyStoreTablesFrom(Database &db, const QString &schema)
{
    // The schema name is spliced into the SQL text, so only ASCII letters, digits and underscores
    // are let through.
    for (const QChar c : schema)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            throw StoreError(StoreCode::Misuse, schema, u"不正なスキーマ名です。"_qs);
    for (const Schema::Table &t : Schema::tables()) {
        QStringList names;
        for (const Schema::Field &f : t.fields)
            names << f.name;
        const QString columns = names.join(u", "_qs);
        db.execute(u"INSERT INTO "_qs + t.name + u" ("_qs + columns + u") SELECT "_qs + columns + u" FROM "_qs + schema
                   + u'.' + t.name);
    }
}

void EmptyStoreTables(Database &db)
{
    for (const Schema::Table &t : Schema::tables())
        db.execute(u"DELETE FROM "_qs + t.name);
}

std::vector<TableFigures> StoreFigures(Database &db)
{
    std::vector<TableFigures> figures;
    for (const Schema::Table &t : Schema::tables()) {
        QStringList sums;
        for (const Schema::Field &f : t.fields)
            if (f.type == Schema::FieldType::Currency)
                sums << u"COALESCE(SUM("_qs + f.name + u"), 0)"_qs;
        Statement st(db, u"SELECT COUNT(*)"_qs + (sums.isEmpty() ? QString() : u", "_qs + sums.join(u", "_qs))
                             + u" FROM "_qs + t.name);
        st.step();
        TableFigures f{t.name, st.column(0).toInt64(), Currency()};
        for (int i = 1; i < st.columnCount(); ++i)
            f.money = f.money + st.column(i).toCurrency();
        figures.push_back(f);
    }
    return figures;
}

void WriteYearToFile(Database &source, const QString &path, int applicationId)
{
    const QString work = path + u".tmp"_qs;
    const auto removeWork = [&] {
        QFile::remove(work);
        QFile::remove(work + u"-journal"_qs);
    };
    removeWork(); // left by a copy that broke off
    try {
        Database file;
        file.open(work, Database::OpenMode::CreateIfMissing);
        // A file nobody else has open yet needs no journal while it is built.
        file.executeScript(u"PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"_qs);
        // The schema, rows and version go in one transaction. The application id and
        // FinishBuiltStore, whose VACUUM cannot run inside a transaction, come after commit.
        Transaction tx(file);
        Schema::create(file);
        CopyStoreRows(source, file);
        file.setStoreVersion(source.storeVersion());
        tx.commit();
        file.executeScript(u"PRAGMA application_id = "_qs + QString::number(applicationId));
        FinishBuiltStore(file);
    } catch (...) {
        removeWork();
        throw;
    }
    // The Database was closed at the end of the try block. A failed rename removes the work file
    // and leaves path as it was.
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(path).constData()) != 0) {
        removeWork();
        throw StoreError(StoreCode::CantOpen, path, u"ファイルを書けません。"_qs);
    }
}

void WriteServerYearToFile(Database &server, const QString &path, int applicationId)
{
    // The snapshot makes every table read by WriteYearToFile show the same moment. COMMIT only
    // ends that read; on failure ROLLBACK is tried before the error is passed on.
    server.server().beginSnapshot();
    try {
        WriteYearToFile(server, path, applicationId);
    } catch (...) {
        try {
            server.executeScript(u"ROLLBACK"_qs);
        } catch (const StoreError &) {
            // The connection is lost: the server ends the snapshot itself.
        }
        throw;
    }
    server.executeScript(u"COMMIT"_qs);
}
