#include "masters/CustomerMaster.h"

#include "store/Database.h"
#include "store/Transaction.h"

bool CustomerHasSales(Database &db, long long code)
{
    return !db.scalar(u"SELECT 1 FROM Dur WHERE TorCode = ?"_qs, {code}).isNull()
           || !db.scalar(u"SELECT 1 FROM Dny WHERE TorCode = ?"_qs, {code}).isNull();
}

long long ProposeRouteNumber(Database &db, long long district)
{
    const Value highest = db.scalar(u"SELECT MAX(Seikyu) FROM Tor WHERE CkuCode = ?"_qs, {district});
    return (highest.isNull() ? 0 : highest.toInt64()) + 10;
}

long long NextCustomerCode(Database &db)
{
    const Value highest = db.scalar(u"SELECT MAX(Code) FROM Tor"_qs);
    return highest.isNull() ? 1 : highest.toInt64() + 1;
}

bool DeleteCustomer(Database &db, long long code)
{
    // The rows that hang on the customer go first; a customer code that is used again
    // later must not inherit a contract, a slip, a ledger row or an opening balance.
    static const char16_t *const dependents[] = {
        u"DELETE FROM PatTor WHERE TorCode = ?", u"DELETE FROM Dur WHERE TorCode = ?",
        u"DELETE FROM Dny WHERE TorCode = ?",    u"DELETE FROM Dud WHERE TorCode = ?",
        u"DELETE FROM Tto WHERE TorCode = ?",    u"DELETE FROM TtoD WHERE TorCode = ?",
        u"DELETE FROM SyokiZan WHERE TorCode = ?", u"DELETE FROM Nou WHERE TorCode = ?",
        u"DELETE FROM Rusu WHERE TorCode = ?",
    };
    Transaction tx(db);
    for (const char16_t *sql : dependents)
        db.execute(QString::fromUtf16(sql), {code});
    const bool existed = db.execute(u"DELETE FROM Tor WHERE Code = ?"_qs, {code}) > 0;
    tx.commit();
    return existed;
}
