#pragma once

#include "store/Value.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class Database;
class EngineStatement;

// A prepared statement: bind values, step through rows, reset and run again. Values enter
// only through bind, never through the statement's text; `?` marks each parameter, whatever
// the engine. Move-only; finalised on destruction.
class Statement
{
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds by position, from 1.
    Statement &bind(int index, const Value &value);
    Statement &bindAll(std::initializer_list<Value> values);
    Statement &bindAll(const std::vector<Value> &values);

    // Advances to the next row: true when there is one, false when done.
    bool step();
    // Runs a statement that returns no rows; returns the rows changed.
    int run();
    // Ready to bind and run again; the bindings are cleared.
    void reset();

    int columnCount() const;
    QString columnName(int index) const;
    // Column index by name, ignoring case; -1 when absent.
    int columnIndex(const QString &name) const;
    Value column(int index) const;
    Value column(const QString &name) const;

    const QString &sql() const { return m_sql; }

private:
    std::unique_ptr<EngineStatement> m_stmt;
    QString m_sql;
};
