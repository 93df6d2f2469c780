#pragma once

#include "store/Value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The seam below Database, Statement, Transaction and Recordset: what one connection of a
// database engine does for them. Two engines implement it: the embedded one (SQLite, a store
// file per year) and the server one (PostgreSQL, one database per office, one schema per
// year). Callers above Database never see an engine; every failure throws StoreError with a
// number of StoreCodes.h.

// One prepared statement of an engine: bound by position from 1, stepped through its rows.
class EngineStatement
{
public:
    virtual ~EngineStatement() = default;
    virtual void bind(int index, const Value &value) = 0;
    // The next row: true when there is one. The first step runs the statement.
    virtual bool step() = 0;
    // Runs a statement to its end; the rows it changed.
    virtual int run() = 0;
    // Ready to run again; the bindings are cleared.
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int index) const = 0;
    virtual Value column(int index) const = 0;
};

// A result column of a query and where it comes from: the table (and its schema: "main",
// "temp" or an attached name on the embedded engine, the schema on the server) and the
// column; table and column empty for an expression.
struct ColumnOrigin
{
    QString name;
    QString table;
    QString column;
    QString schema;
};

class Engine
{
public:
    enum class Kind { Embedded, Server };

    virtual ~Engine() = default;
    virtual Kind kind() const = 0;

    virtual std::unique_ptr<EngineStatement> prepare(const QString &sql) = 0;
    // Several statements of fixed text, without parameters.
    virtual void executeScript(const QString &sql) = 0;

    // A write transaction: begin() takes the store's write lock within the bounded wait of the
    // connection (the busy prompt decides after the limit) and throws the busy StoreError when
    // it gives up. commit() throws when the engine did not commit.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const QString &name) = 0;
    virtual void release(const QString &name) = 0;
    virtual void rollbackTo(const QString &name) = 0;

    // The tables of the store (`schema` empty) or of the connection's own work tables
    // ("temp"), in name order.
    virtual QStringList tables(const QString &schema) = 0;
    // The columns of a table of the store, in their order; none when it is not there.
    virtual QStringList columns(const QString &table) = 0;
    // The result columns of a query with their origins, without running it.
    virtual std::vector<ColumnOrigin> describe(const QString &sql) = 0;

    // The hidden column that names one row of a table for as long as it is not changed, as
    // it is written after "<table>." in a query, and the row's name read from it as a number
    // back as a value a statement binds to compare with that column (rowIdMatch: "<column>
    // = ?" with its cast).
    virtual QString rowIdColumn() const = 0;
    virtual QString rowIdMatch() const = 0;
    virtual Value rowIdParameter(int64_t rowId) const = 0;

    // How many of the ordered store upgrades the open store has.
    virtual int storeVersion() = 0;
    virtual void setStoreVersion(int version) = 0;

    // Whether the store's pages are sound; the first problem goes to *problem.
    virtual bool quickCheck(QString *problem) = 0;
    // Off: a commit is not waited for until it is on the disk (throw-away stores only).
    virtual void setDurable(bool durable) = 0;
    // Runs `write` (statements that replace or delete values) so that the bytes of the old
    // values do not stay readable in the store's files.
    virtual void eraseReplacedValues(const QString &table, const std::function<void()> &write) = 0;

    // The statements sent to the engine and waited for, since the connection opened.
    virtual int64_t roundTrips() const = 0;
};
