#include "store/WorkTables.h"

#include "store/Database.h"
#include "store/Transaction.h"
#include "support/TempStore.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The columns C0, C1, ... of a run table, with their type when one is given.
QString columnsOf(int columns, const QString &type)
{
    QStringList list;
    for (int c = 0; c < columns; ++c)
        list << u"C"_qs + QString::number(c) + (type.isEmpty() ? QString() : u' ' + type);
    return list.join(u", "_qs);
}

struct RowsCase
{
    const char *name;
    int columns;
    int rows;
};

class InsertRowsTest : public ::testing::TestWithParam<RowsCase>
{
protected:
    TempStore store;
};

} // namespace

// Every row lands whole and once, however many statements the rows take: none, one, a
// thousand and one rows (past one statement's rows), and rows so wide that a thousand of them
// would bind more values than the embedded engine takes in one statement.
TEST_P(InsertRowsTest, EveryRowLandsWholeAndOnce)
{
    const RowsCase &c = GetParam();
    Database &db = store.db();
    OpenRunTable(db, u"Wide"_qs, columnsOf(c.columns, u"INTEGER"_qs));
    std::vector<Value> values;
    long long sum = 0;
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.columns; ++col) {
            values.emplace_back(r * c.columns + col);
            sum += r * c.columns + col;
        }
    {
        Transaction tx(db);
        InsertRows(db, u"INSERT INTO Wide ("_qs + columnsOf(c.columns, QString()) + u')', c.columns, values);
        tx.commit();
    }
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Wide"_qs).toInt(), c.rows);
    // Each row's own values: its first column tells the row, the last one must follow it.
    const QString last = u"C"_qs + QString::number(c.columns - 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Wide WHERE "_qs + last + u" <> C0 + "_qs
                        + QString::number(c.columns - 1))
                  .toInt(),
              0);
    QStringList all;
    for (int col = 0; col < c.columns; ++col)
        all << u"SUM(C"_qs + QString::number(col) + u')';
    EXPECT_EQ(db.scalar(u"SELECT "_qs + all.join(u" + "_qs) + u" FROM Wide"_qs).toInt64(), sum); // Null: no rows
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertRowsTest,
                         ::testing::Values(RowsCase{"None", 3, 0}, RowsCase{"One", 3, 1},
                                           RowsCase{"PastOneStatement", 2, 2001},
                                           RowsCase{"ExactlyTwoStatements", 2, 2000},
                                           RowsCase{"WideRows", 40, 1001}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InsertRows, ValuesThatAreNoWholeRowsAreRefused)
{
    TempStore store;
    Database &db = store.db();
    OpenRunTable(db, u"Pairs"_qs, u"A INTEGER, B INTEGER"_qs);
    EXPECT_THROW(InsertRows(db, u"INSERT INTO Pairs (A, B)"_qs, 2, {Value(1), Value(2), Value(3)}),
                 std::invalid_argument);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Pairs"_qs).toInt(), 0);
}

// A run table opened again is empty, and it is the connection's own: the store has no table
// of that name.
TEST(OpenRunTable, OpensEmptyAndOutsideTheStore)
{
    TempStore store;
    Database &db = store.db();
    OpenRunTable(db, u"Keys"_qs, u"TorCode INTEGER, Zan BIGINT"_qs);
    InsertRows(db, u"INSERT INTO Keys (TorCode, Zan)"_qs, 2, {Value(1), Value(100), Value(2), Value(200)});
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Keys"_qs).toInt(), 2);
    OpenRunTable(db, u"Keys"_qs, u"TorCode INTEGER, Zan BIGINT"_qs);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Keys"_qs).toInt(), 0);
    EXPECT_FALSE(db.tables().contains(u"Keys"_qs, Qt::CaseInsensitive));
}
