/*
 * Gives customers (Tor) new route numbers in Seikyu, district by district, inside one transaction.
 * The requested district range is checked and defaulted against the lowest and highest codes in
 * Cku. The customers in range are read into memory in their current order, and each one is then
 * updated with a running number.
 */
#include "masters/RouteNumbers.h"

#include "framework/Context.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <vector>

RouteRenumberingResult RenumberRoutes(Context &ctx, const RouteRenumbering &request)
{
    Database &db = ctx.YearDatabase;
    RouteRenumberingResult result;
    // A refused request returns done false with zero counts before any transaction starts.
    if (request.firstNumber == 0 || request.step <= 0)
        return result;
    const Value lowest = db.scalar(u"SELECT MIN(Code) FROM Cku"_qs);
    const Value highest = db.scalar(u"SELECT MAX(Code) FROM Cku"_qs);
    if (lowest.isNull())
        return result;
    const long long top = highest.toInt64();
    if (request.firstDistrict < 0 || request.firstDistrict > top || request.lastDistrict < 0 ||
        request.lastDistrict > top)
        return result;
    const long long first = request.firstDistrict == 0 ? lowest.toInt64() : request.firstDistrict;
    const long long last = request.lastDistrict == 0 ? top : request.lastDistrict;

    Transaction tx(db);
    Statement update = db.prepare(u"UPDATE Tor SET Seikyu = ? WHERE Code = ?"_qs);
    // Read the whole order first: the updates must not move rows under the running query.
    struct Row
    {
        long long code;
        long long district;
    };
    std::vector<Row> rows;
    Statement withDistrict = db.prepare(
        u"SELECT Code, CkuCode FROM Tor WHERE CkuCode >= ? AND CkuCode <= ? ORDER BY CkuCode, Seikyu NULLS FIRST, Code"_qs);
    withDistrict.bindAll({first, last});
    while (withDistrict.step())
        rows.push_back({withDistrict.column(0).toInt64(), withDistrict.column(1).toInt64()});

    long long number = 0;
    bool started = false;
    long long current = 0;
    for (const Row &r : rows) {
        // The number restarts at each new district. With first 10 and step 5, a district's
        // customers get 10, 15, 20, …
        if (!started || r.district != current) {
            started = true;
            current = r.district;
            number = request.firstNumber;
            ++result.districts;
        }
        update.reset();
        update.bindAll({number, r.code});
        update.step();
        number += request.step;
        ++result.customers;
    }
    tx.commit();
    result.done = true;
    return result;
}
