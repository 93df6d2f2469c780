#include "store/Transaction.h"

#include "store/Database.h"

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_level(db.m_depth)
{
    if (m_level == 0) {
        m_db.startRun();
        m_db.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_db.executeScript(QStringLiteral("SAVEPOINT rondo_%1").arg(m_level));
    }
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            rollback();
        } catch (...) {
            // A failed rollback leaves the engine to undo the journal when the file closes.
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    if (m_level == 0)
        m_db.executeScript(QStringLiteral("COMMIT"));
    else
        m_db.executeScript(QStringLiteral("RELEASE rondo_%1").arg(m_level));
    m_open = false;
    --m_db.m_depth;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    --m_db.m_depth;
    if (m_level == 0)
        m_db.executeScript(QStringLiteral("ROLLBACK"));
    else
        m_db.executeScript(QStringLiteral("ROLLBACK TO rondo_%1; RELEASE rondo_%1").arg(m_level));
}
