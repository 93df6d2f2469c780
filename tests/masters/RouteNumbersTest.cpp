/*
 * Tests RenumberRoutes, which gives the customers in a range of districts new route numbers from a
 * first number in fixed steps, keeping their old route order within each district. The request
 * reads first district, last district, first number, step. The result reports whether anything was
 * done and how many districts and customers were renumbered. routes() reads a district's customers
 * back from Tor, where the route number is column Seikyu.
 */
#include "masters/RouteNumbers.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

class RouteNumbersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = store.db();
        for (int d = 1; d <= 6; ++d)
            db.execute(u"INSERT INTO Cku (Code, Namae) VALUES (?, 'x')"_qs, {d});
        // Districts 2..6 (none in 4), three customers each, route numbers out of code order.
        int code = 0;
        for (int d : {2, 3, 5, 6})
            for (int route : {7, 3, 5}) {
                Customer c;
                c.code = ++code;
                c.classCode = code % 2 + 1;   // every class is renumbered
                addCustomer(db, c);
                // Within each district the codes get routes 7, 3 and 5, so route order differs
                // from code order and shows whether renumbering follows routes.
                setRoute(db, code, d, route);
            }
    }

    // Code -> route number of a district's customers, in route order.
    QList<std::pair<int, int>> routes(int district)
    {
        QList<std::pair<int, int>> out;
        Statement st = store.db().prepare(u"SELECT Code, Seikyu FROM Tor WHERE CkuCode = ? ORDER BY Seikyu"_qs);
        st.bind(1, district);
        while (st.step())
            out.append(std::make_pair(st.column(0).toInt(), st.column(1).toInt()));
        return out;
    }

    TempStore store;
};

TEST_F(RouteNumbersTest, DistrictsThreeToFiveStartAtTenInStepsOfTen)
{
    const RouteRenumberingResult r = RenumberRoutes(store.ctx, {3, 5, 10, 10});
    EXPECT_TRUE(r.done);
    // District 4 has no customers, so only 3 and 5 count.
    EXPECT_EQ(r.districts, 2);
    EXPECT_EQ(r.customers, 6);
    // District 3 held codes 4, 5, 6 at routes 7, 3, 5: now 5, 6, 4 at 10, 20, 30.
    EXPECT_EQ(routes(3), (QList<std::pair<int, int>>{{5, 10}, {6, 20}, {4, 30}}));
    EXPECT_EQ(routes(5), (QList<std::pair<int, int>>{{8, 10}, {9, 20}, {7, 30}}));
    EXPECT_EQ(routes(2), (QList<std::pair<int, int>>{{2, 3}, {3, 5}, {1, 7}}));   // outside the range
    EXPECT_EQ(routes(6), (QList<std::pair<int, int>>{{11, 3}, {12, 5}, {10, 7}}));
}

TEST_F(RouteNumbersTest, NothingChangesForAZeroStepOrStartOrADistrictOutOfRange)
{
    struct Case
    {
        const char *name;
        RouteRenumbering request;
    };
    const Case cases[] = {{"step 0", {3, 5, 10, 0}}, {"first number 0", {3, 5, 0, 10}}, {"district 7", {3, 7, 10, 10}}};
    for (const Case &c : cases) {
        EXPECT_FALSE(RenumberRoutes(store.ctx, c.request).done) << c.name;
        EXPECT_EQ(routes(3), (QList<std::pair<int, int>>{{5, 3}, {6, 5}, {4, 7}})) << c.name;
    }
    // 0 and 0: every district.
    EXPECT_EQ(RenumberRoutes(store.ctx, {0, 0, 1, 1}).customers, 12);
    EXPECT_EQ(routes(6), (QList<std::pair<int, int>>{{11, 1}, {12, 2}, {10, 3}}));
}

} // namespace
