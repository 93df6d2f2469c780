/*
 * Reduces a store to row-order-independent text and hashes: SortedRows turns a table into sorted
 * "value|value|" lines, and TablesHash and TableDigests hash those lines table by table,
 * TablesHash in the order of the list it is given.
 */
#include "support/StoreFiles.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <QCryptographicHash>
#include <QStringList>

QByteArray StoreContentHash(const QString &path)
{
    Database db;
    db.open(path, Database::OpenMode::ReadOnly);
    // The decimal store version comes before the hex hash, so a version change alone changes the
    // result.
    return QString::number(db.storeVersion()).toUtf8() + TablesHash(db, db.tables());
}

QStringList SortedRows(Database &db, const QString &table)
{
    QStringList rows;
    Statement st = db.prepare(u"SELECT * FROM "_qs + table);
    while (st.step()) {
        QString row;
        for (int i = 0; i < st.columnCount(); ++i)
            row += st.column(i).toString() + u'|';
        rows << row;
    }
    // The whole joined lines are sorted as strings, so the order the SELECT returns rows in does
    // not matter.
    rows.sort();
    return rows;
}

QByteArray TablesHash(Database &db, const QStringList &tables)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &table : tables)
        hash.addData((table + u'\n' + SortedRows(db, table).join(u'\n')).toUtf8());
    return hash.result().toHex();
}

QString TableDigests(Database &db)
{
    QString text;
    for (const QString &table : db.tables()) {
        const QStringList rows = SortedRows(db, table);
        if (rows.isEmpty())
            continue;
        const QByteArray hash
            = QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
        text += u"  %1 %2 %3\n"_qs.arg(table, -8).arg(rows.size(), 6).arg(QString::fromLatin1(hash));
    }
    return text;
}

void MakeForeignDatabase(const QString &path)
{
    Database db;
    db.open(path, Database::OpenMode::CreateIfMissing);
    db.execute(u"CREATE TABLE t (x INTEGER)"_qs);
}
