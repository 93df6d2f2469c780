#pragma once

#include <QList>
#include <QString>

class Database;

// An office whose PCs share one database on a PostgreSQL server. The office's database holds
// one schema per fiscal year ("y2026", the tables of Schema) and the schema "rondo" with what
// an office folder keeps in files: the year the office works in (the marker NENDO's job,
// rondo.nendo) and every year with the store version it has (rondo.years).
//
// Each PC keeps its office folder; a one-line file DATABASE.URL in it names the database by a
// libpq URL (postgresql://host/database?user=...). rondo-batch also takes the URL itself as
// its --data. The URL never holds a password: libpq reads it from the user's pgpass file, and a
// URL with a password is refused without being repeated anywhere.

// Whether text is a server URL (it starts with postgresql:// or postgres://).
bool IsServerUrl(const QString &text);
// A one-line reason why the URL cannot be used (it holds a password, libpq cannot read it),
// naming neither the URL nor the password; "" when it can be used.
QString ServerUrlRefusal(const QString &url);
// The database's name in a URL, for the operator's messages (a URL is no file name).
QString ServerDatabaseName(const QString &url);
// The office's server URL: dataDir itself when it is one, else the first line of the office
// folder's DATABASE.URL (the name in any case); "" for an office of store files. A URL file
// that cannot be read or a refused URL throws StoreError naming the file.
QString OfficeServerUrl(const QString &dataDir);

// The schema of a fiscal year: "y" and the year.
QString YearSchema(int year);

// Whether the database holds an office (the schema rondo is there).
bool ServerOfficeExists(Database &db);
// The year the office works in; throws StoreError when the database holds no office.
int ReadServerYearMarker(Database &db);
void WriteServerYearMarker(Database &db, int year);
// The years that have a schema, oldest first.
QList<int> ServerYears(Database &db);
bool ServerHasYear(Database &db, int year);
// The office's catalogue (schema rondo) when missing, then the year's schema with every table
// and index of Schema, recorded with the current store version. Inside the caller's
// transaction; the connection's search path is on the new year afterwards. Throws StoreError
// when the year's schema is there already.
void CreateServerYear(Database &db, int year);
// Puts db on the year's schema of the office's database (connecting when it is not connected
// to it yet); throws StoreError naming the URL, with db closed, when there is no such year.
void OpenServerYear(Database &db, const QString &url, int year);
