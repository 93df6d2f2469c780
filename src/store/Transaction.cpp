#include "store/Transaction.h"

#include "store/Database.h"

namespace {

QString savepointName(int level)
{
    return QStringLiteral("rondo_%1").arg(level);
}

} // namespace

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_level(db.m_depth)
{
    if (m_level == 0) {
        m_db.startRun();
        m_db.engine().begin();
    } else {
        m_db.engine().savepoint(savepointName(m_level));
    }
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            rollback();
        } catch (...) {
            // A failed rollback leaves the engine to undo the journal when the file closes
            // (the server when the connection ends).
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    if (m_level == 0)
        m_db.engine().commit();
    else
        m_db.engine().release(savepointName(m_level));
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
        m_db.engine().rollback();
    else
        m_db.engine().rollbackTo(savepointName(m_level));
}
