#pragma once

#include "framework/Context.h"
#include "store/StoreInit.h"
#include "support/ServerTestDatabase.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh fiscal-year store in a temporary office folder, made as `rondo-batch init` makes
// one: marker NENDO, year folder 2010 with MASTER.MDB, the schema, the company record
// (fiscal year 2010 from April, closing day 31, tax 10 % per invoice), office 1 "本社",
// class 1 "通常" and the list-paper settings. ctx.YearDatabase is open on it and
// ctx.settings hold what start-up would read from those rows. The folder is removed when
// the TempStore goes. Commits are not flushed to the disk (synchronous=OFF), for speed.
//
// When the run is on the server (RONDO_TEST_PG), the office folder holds a DATABASE.URL naming
// a new database of its own on the test server instead, made as `rondo-batch init` makes one
// there (schema y2010 and the office's catalogue), and dropped when the TempStore goes; the
// folder holds no store file then.
//
//   TempStore store;                 // or TempStore store(options) for another year / demo
//   Database &db = store.db();
//   db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (?, ?)"_qs, {1, u"山田"_qs});
class TempStore
{
public:
    TempStore();
    explicit TempStore(const NewStoreOptions &options);
    ~TempStore();

    Context ctx;

    Database &db() { return ctx.YearDatabase; }
    const QString &dataDir() const { return ctx.dataDir; }
    // The store file (on the server: the database's URL).
    QString databasePath() const { return m_databasePath; }
    bool onServer() const { return m_server != nullptr; }
    const NewStoreOptions &options() const { return m_options; }

    // The default options: 2010, April, closing day 31, no demo data.
    static NewStoreOptions defaultOptions();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ServerTestDatabase> m_server;
    NewStoreOptions m_options;
    QString m_databasePath;
};
