#pragma once

#include <QString>
#include <cstdint>

class Database;

// What a new fiscal-year store starts with.
struct NewStoreOptions
{
    int year = 0;          // fiscal year, 1900..9998
    int startMonth = 4;    // fiscal start month, 1..12
    int closingDay = 31;   // company closing day, 1..31 (31 = end of month)
    QString company;       // company name; empty is stored as one blank
    int demoCustomers = 0; // > 0: fill a generated demo business with this many customers
    uint32_t seed = 1;     // the demo business is the same for the same seed
};

// Creates a fiscal-year store in an office folder: the year folder, its MASTER.MDB with
// the schema, the company record, office 1, customer class 1 and the list-paper settings,
// optionally a demo business, and finally the year marker NENDO.
//
// The database is built under a work name and moved into place only when complete, and
// the marker is written last, so a failed run leaves no half-made store behind. An office on
// a server (DATABASE.URL, or dataDir being the URL) gets the year's schema in its database
// instead, made with the first rows and the marker in one transaction; the database must not
// hold an office yet.
class StoreInit
{
public:
    // A one-line reason why no store can be made with these options in this folder (bad
    // year, month or closing day, or a store already there); empty when it can.
    static QString check(const QString &dataDir, const NewStoreOptions &options);

    // Creates the store and returns the path of its database. Throws StoreError with the
    // reason of check() when that refuses, or with the engine's or the file system's error.
    static QString create(const QString &dataDir, const NewStoreOptions &options);

    // The first rows of a new store (Com, Eig, Tbn, zSysFunc) in a database holding the
    // empty schema.
    static void writeInitialRows(Database &db, const NewStoreOptions &options);

    // Com.SKai and Com.EKai of a fiscal year: yyyymm01 of the start month, and the last
    // day of the month before the start month one year on.
    static QString periodStartText(int year, int startMonth);
    static QString periodEndText(int year, int startMonth);
};
