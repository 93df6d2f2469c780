#pragma once

#include "store/Engine.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The tables of one fiscal-year store: every master, slip, ledger and work table with its
// fields, declared keys and the indexes the hot lookups need.
//
// Physical types in a store file: int16/int32 -> INTEGER; currency -> INTEGER of
// ten-thousandths of a yen (Currency::raw); date -> TEXT 'YYYY-MM-DD'; boolean -> INTEGER -1/0;
// text -> TEXT. The tables are STRICT, so a value of the wrong kind (a fractional real in a
// money column, a word in a number column) is refused by the engine instead of being stored
// silently. On the server: int16/int32/boolean -> integer, currency -> bigint, date and text ->
// text (the server refuses a value of the wrong kind anyway).
// Every column may hold Null; readers use NullToEmpty / NullToZero.
class Schema
{
public:
    enum class FieldType { Int16, Int32, Currency, Date, Boolean, Text };

    struct Field
    {
        QString name;
        FieldType type;
        int width = 0; // text width in CP932 bytes; 0 when no entry bounds it
    };

    struct Index
    {
        QStringList columns;
        bool unique = false;
    };

    struct Table
    {
        QString name;
        std::vector<Field> fields;
        QStringList primaryKey;      // declared key; empty for tables without one
        std::vector<Index> indexes;  // unique keys and lookup indexes
    };

    // Every table of a year store, in creation order.
    static const std::vector<Table> &tables();
    static QStringList tableNames();
    // The table by name (ignoring case), or nullptr.
    static const Table *table(const QString &name);

    // The CREATE TABLE statement of one table for an engine, optionally under another name
    // (a work table's own copy).
    static QString createTableSql(const Table &table, Engine::Kind engine, const QString &asName = QString());
    // The column definition of a field: its name and physical type.
    static QString columnSql(const Field &field, Engine::Kind engine);
    // CREATE INDEX statements of a table (index names derive from the table name).
    static QStringList createIndexSql(const Table &table, const QString &asName = QString());

    // Creates every table and index in an empty database (on the server: in the connection's
    // schema), in one transaction, and records that the store has every upgrade step
    // (CurrentStoreVersion). Throws StoreError when a table already exists.
    static void create(Database &db);
};
