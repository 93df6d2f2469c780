#pragma once

class Database;

// One scoped transaction per business operation: it commits only when told to and rolls
// back in its destructor otherwise. A scope opened inside another becomes a savepoint, so
// an inner step can be undone alone while the outer run still decides for everything.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    Database &m_db;
    int m_level;
    bool m_open = true;
};
