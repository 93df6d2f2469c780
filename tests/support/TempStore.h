#pragma once

#include "framework/Context.h"
#include "store/StoreInit.h"

#include <QString>
#include <QTemporaryDir>

// A fresh fiscal-year store in a temporary office folder, made as `rondo-batch init` makes
// one: marker NENDO, year folder 2010 with MASTER.MDB, the schema, the company record
// (fiscal year 2010 from April, closing day 31, tax 10 % per invoice), office 1 "本社",
// class 1 "通常" and the list-paper settings. ctx.YearDatabase is open on it and
// ctx.settings hold what start-up would read from those rows. The folder is removed when
// the TempStore goes. Commits are not flushed to the disk (synchronous=OFF), for speed.
//
//   TempStore store;                 // or TempStore store(options) for another year / demo
//   Database &db = store.db();
//   db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (?, ?)"_qs, {1, u"山田"_qs});
class TempStore
{
public:
    TempStore();
    explicit TempStore(const NewStoreOptions &options);

    Context ctx;

    Database &db() { return ctx.YearDatabase; }
    const QString &dataDir() const { return ctx.dataDir; }
    QString databasePath() const { return m_databasePath; }
    const NewStoreOptions &options() const { return m_options; }

    // The default options: 2010, April, closing day 31, no demo data.
    static NewStoreOptions defaultOptions();

private:
    QTemporaryDir m_dir;
    NewStoreOptions m_options;
    QString m_databasePath;
};
