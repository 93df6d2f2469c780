#include "store/Recordset.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace {

// Five customers with codes 10..50 in two districts, one with a Null name.
class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = store.db();
        db.execute(u"INSERT INTO Tbn (Code, Namae) VALUES (2, ?)"_qs, {u"特別"_qs});
        const struct { int code; const char16_t *name; int tbn; } rows[] = {
            {30, u"佐藤", 1}, {10, u"山田", 1}, {50, nullptr, 2}, {20, u"鈴木", 1}, {40, u"O'Brien", 1}};
        for (const auto &r : rows)
            db.execute(u"INSERT INTO Tor (Code, Namae, TbnCode) VALUES (?, ?, ?)"_qs,
                       {r.code, r.name ? Value(r.name) : Value(), r.tbn});
    }

    QList<int> codes(Recordset &rs)
    {
        QList<int> list;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            list << rs.field(u"Code"_qs).toInt();
        return list;
    }

    TempStore store;
};

} // namespace

TEST_F(RecordsetTest, MovesThroughTheRowsInQueryOrder)
{
    Recordset rs(store.db(), u"SELECT * FROM Tor ORDER BY Code"_qs);
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(codes(rs), (QList<int>{10, 20, 30, 40, 50}));
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_THROW(rs.field(u"Code"_qs), StoreError); // no current row at EOF
    rs.moveNext(); // stays at EOF
    EXPECT_TRUE(rs.eof());

    rs.moveLast();
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 50);
    EXPECT_EQ(rs.absolutePosition(), 4);
    rs.move(-3);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 20);
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.move(2);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 20);
    rs.move(10);
    EXPECT_TRUE(rs.eof());

    // The record browser's positions.
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 30);
    EXPECT_DOUBLE_EQ(rs.percentPosition(), 40.0);
    rs.setPercentPosition(100);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 50);
    rs.setPercentPosition(0);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 10);
}

TEST_F(RecordsetTest, AnEmptyResultIsAtBothEnds)
{
    Recordset rs(store.db(), u"SELECT * FROM Tor WHERE Code = ?"_qs, {999});
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    rs.moveFirst();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.findFirst(u"Code"_qs, 10));
}

TEST_F(RecordsetTest, FindFirstMatchesByValueAndKeepsThePositionOnNoMatch)
{
    Recordset rs(store.db(), u"SELECT * FROM Tor ORDER BY Code DESC"_qs);
    EXPECT_TRUE(rs.findFirst(u"Code"_qs, 20));
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.field(u"Namae"_qs).toString(), u"鈴木"_qs);

    // A criterion holding a quote is a value like any other.
    EXPECT_TRUE(rs.findFirst(u"Namae"_qs, u"O'Brien"_qs));
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 40);

    // Numbers typed as text compare as numbers; Null finds Null.
    EXPECT_TRUE(rs.findFirst(u"code"_qs, u"30"_qs));
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_TRUE(rs.findFirst(u"Namae"_qs, Value()));
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 50);

    EXPECT_FALSE(rs.findFirst(u"Code"_qs, 35));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 50);

    EXPECT_TRUE(rs.findFirst({{u"TbnCode"_qs, 1}, {u"Code"_qs, 10}}));
    EXPECT_EQ(rs.field(u"Namae"_qs).toString(), u"山田"_qs);
    EXPECT_THROW(rs.findFirst(u"Nothing"_qs, 1), StoreError);
}

TEST_F(RecordsetTest, NullIsDistinctFromEmptyAndZero)
{
    store.db().execute(u"INSERT INTO Tor (Code, Namae, Sime) VALUES (60, '', 0)"_qs);
    Recordset rs(store.db(), u"SELECT Code, Namae, Sime FROM Tor WHERE Code IN (50, 60) ORDER BY Code"_qs);
    EXPECT_TRUE(rs.field(u"Namae"_qs).isNull());
    EXPECT_TRUE(rs.field(u"Sime"_qs).isNull());
    rs.moveNext();
    EXPECT_FALSE(rs.field(u"Namae"_qs).isNull());
    EXPECT_FALSE(rs.field(u"Sime"_qs).isNull());
    EXPECT_EQ(rs.field(u"Sime"_qs).toInt(), 0);
}

TEST_F(RecordsetTest, AddNewLeavesUnassignedFieldsNullAndStoresAtOnce)
{
    Recordset rs(store.db(), u"SELECT * FROM Tor ORDER BY Code"_qs);
    rs.moveFirst();
    rs.addNew();
    rs.setField(u"Code"_qs, 70);
    rs.setField(u"Namae"_qs, u"高橋'S"_qs);
    EXPECT_TRUE(rs.field(u"Kana"_qs).isNull()); // the edit buffer
    rs.update();

    // Stored at once, visible to any other reader, Nulls where nothing was assigned.
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tor WHERE Code = 70"_qs).toString(), u"高橋'S"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tor WHERE Code = 70 AND kana IS NULL AND Sime IS NULL"
                                u" AND UMax IS NULL"_qs).toInt(), 1);
    // The new row joins the recordset at its end; the previous row stays current.
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 10);
    rs.moveToLastModified();
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 70);
    EXPECT_TRUE(rs.field(u"TbnCode"_qs).isNull());

    // A duplicate key fails and leaves the edit open to be corrected.
    rs.addNew();
    rs.setField(u"Code"_qs, 10);
    EXPECT_THROW(rs.update(), StoreError);
    EXPECT_TRUE(rs.editing());
    rs.setField(u"Code"_qs, 80);
    rs.update();
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 7);
}

TEST_F(RecordsetTest, EditUpdateDeleteAndRequery)
{
    Recordset rs(store.db(), u"SELECT Code, Namae FROM Tor WHERE TbnCode = ? ORDER BY Code"_qs, {1});
    ASSERT_TRUE(rs.findFirst(u"Code"_qs, 20));
    rs.edit();
    rs.setField(u"Namae"_qs, Value());
    rs.update();
    EXPECT_TRUE(rs.field(u"Namae"_qs).isNull());
    EXPECT_TRUE(store.db().scalar(u"SELECT Namae FROM Tor WHERE Code = 20"_qs).isNull());

    EXPECT_THROW(rs.setField(u"Namae"_qs, u"x"_qs), StoreError); // without edit
    EXPECT_THROW(rs.update(), StoreError);

    // Delete: no current row until the next move, which reaches the following row.
    rs.deleteCurrent();
    EXPECT_THROW(rs.field(u"Code"_qs), StoreError);
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveNext();
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 30);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tor WHERE Code = 20"_qs).toInt(), 0);

    store.db().execute(u"INSERT INTO Tor (Code, TbnCode) VALUES (15, 1)"_qs);
    rs.requery();
    EXPECT_EQ(codes(rs), (QList<int>{10, 15, 30, 40}));
}

TEST_F(RecordsetTest, QualifiedNamesInAJoin)
{
    Recordset rs(store.db(),
                 u"SELECT Tor.Code, Tor.Namae, Tbn.Namae FROM Tor LEFT JOIN Tbn ON Tor.TbnCode = Tbn.Code"
                 u" WHERE Tor.Code >= ? ORDER BY Tor.Code"_qs,
                 {40});
    EXPECT_EQ(rs.field(u"Tor.Namae"_qs).toString(), u"O'Brien"_qs);
    EXPECT_EQ(rs.field(u"tbn.namae"_qs).toString(), u"通常"_qs);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 40); // unique plain name
    EXPECT_THROW(rs.field(u"Namae"_qs), StoreError); // ambiguous
    rs.moveNext();
    EXPECT_EQ(rs.field(u"Tbn.Namae"_qs).toString(), u"特別"_qs);
    // Columns of two tables: read-only.
    EXPECT_FALSE(rs.updatable());
    EXPECT_THROW(rs.edit(), StoreError);
}

TEST_F(RecordsetTest, ReadOnlyQueries)
{
    struct Case { const char16_t *sql; bool updatable; };
    const Case cases[] = {
        {u"SELECT * FROM Tor", true},
        {u"select Code, Namae AS n FROM Tor WHERE Code > 0", true},
        {u"SELECT Tor.* FROM Tor INNER JOIN Tbn ON Tor.TbnCode = Tbn.Code", true},
        {u"SELECT TbnCode, COUNT(*) AS n FROM Tor GROUP BY TbnCode", false},
        {u"SELECT DISTINCT TbnCode FROM Tor", false},
        {u"SELECT t.Code FROM Tor AS t", false},
        {u"SELECT MAX(Code) FROM Tor", false},
    };
    for (const Case &c : cases) {
        Recordset rs(store.db(), QString::fromUtf16(c.sql));
        EXPECT_EQ(rs.updatable(), c.updatable) << QString::fromUtf16(c.sql).toStdString();
    }
    // An aliased column writes its source column.
    Recordset rs(store.db(), u"SELECT Code, Namae AS n FROM Tor WHERE Code = 10"_qs);
    rs.edit();
    rs.setField(u"n"_qs, u"山田太郎"_qs);
    rs.update();
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tor WHERE Code = 10"_qs).toString(), u"山田太郎"_qs);
}

TEST_F(RecordsetTest, ChangesInsideATransactionRollBack)
{
    Database &db = store.db();
    {
        Transaction outer(db);
        Recordset rs(db, u"SELECT * FROM Tor ORDER BY Code"_qs);
        rs.addNew();
        rs.setField(u"Code"_qs, 90);
        rs.update();
        {
            Transaction inner(db); // a savepoint: undone alone
            db.execute(u"DELETE FROM Tor WHERE Code = 10"_qs);
        }
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Tor WHERE Code IN (10, 90)"_qs).toInt(), 2);
        {
            Transaction inner(db);
            db.execute(u"UPDATE Tor SET Namae = ? WHERE Code = 30"_qs, {u"x"_qs});
            inner.commit();
        }
        EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 30"_qs).toString(), u"x"_qs);
    } // no commit: everything is undone
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 5);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 30"_qs).toString(), u"佐藤"_qs);
    EXPECT_EQ(db.transactionDepth(), 0);
}
