#include "support/StoreFiles.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <QCryptographicHash>
#include <QStringList>

QByteArray StoreContentHash(const QString &path)
{
    Database db;
    db.open(path, Database::OpenMode::ReadOnly);
    return QString::number(db.storeVersion()).toUtf8() + TablesHash(db, db.tables());
}

QByteArray TablesHash(Database &db, const QStringList &tables)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &table : tables) {
        QStringList rows;
        Statement st = db.prepare(u"SELECT * FROM "_qs + table);
        while (st.step()) {
            QString row;
            for (int i = 0; i < st.columnCount(); ++i)
                row += st.column(i).toString() + u'|';
            rows << row;
        }
        rows.sort();
        hash.addData((table + u'\n' + rows.join(u'\n')).toUtf8());
    }
    return hash.result().toHex();
}

void MakeForeignDatabase(const QString &path)
{
    Database db;
    db.open(path, Database::OpenMode::CreateIfMissing);
    db.execute(u"CREATE TABLE t (x INTEGER)"_qs);
}
