/*
 * Checks two row sources that a table report reads: StatementRows over a grouped SQLite query, and
 * TableRows built in memory. Both are read with the same calls (text, number and field), start on
 * the first row and move with next until atEnd. Field names match regardless of case. A field
 * named in the money list reads as raw ten-thousandths of a yen, while other numbers are converted
 * from yen.
 */
#include "print/StatementRows.h"
#include "print/TableRows.h"
#include "store/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The rows a table report reads: a grouped query over slip lines, and rows built in memory.
namespace {

class StatementRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fresh file in the temporary folder for each test, so inserted lines never carry over
        // from one test to the next.
        db.open(dir.filePath(u"rows.db"_qs), Database::OpenMode::CreateIfMissing);
        db.execute(u"CREATE TABLE Lines (HinCode TEXT, Suu INTEGER, UTanka INTEGER, UGaku INTEGER)"_qs);
        // Unit prices and amounts in ten-thousandths of a yen, as money is stored.
        const struct
        {
            const char16_t *code;
            int quantity;
            long long price;
        } lines[] = {{u"0000000000101", 2, 1200000}, {u"0000000000101", 3, 1250000}, {u"0000000000102", 1, 985000}};
        for (const auto &line : lines)
            db.execute(u"INSERT INTO Lines VALUES (?, ?, ?, ?)"_qs,
                       {Value(line.code), Value(line.quantity), Value(line.price), Value(line.price * line.quantity)});
    }

    // where is inserted before GROUP BY. hUTanka and tUGaku are listed as money so they read raw,
    // while tSuu stays a plain count.
    StatementRows summary(const QString &where = QString())
    {
        return StatementRows(db.prepare(u"SELECT HinCode, Sum(Suu) AS tSuu, Avg(UTanka) AS hUTanka, Sum(UGaku) AS tUGaku"
                                        " FROM Lines "_qs + where + u" GROUP BY HinCode ORDER BY HinCode"_qs),
                             {u"hUTanka"_qs, u"tUGaku"_qs});
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(StatementRowsTest, StandsOnTheFirstRowAndReadsCountsAndMoneyApart)
{
    StatementRows rows = summary();
    ASSERT_FALSE(rows.atEnd());
    EXPECT_EQ(rows.text(u"HinCode"_qs), u"0000000000101"_qs);
    EXPECT_EQ(rows.number(u"tSuu"_qs), Currency::fromYen(5));                  // a count stays a count
    EXPECT_EQ(rows.number(u"tugaku"_qs), Currency::fromRaw(6150000));          // names match in any case
    EXPECT_EQ(rows.number(u"hUTanka"_qs), Currency::fromRaw(1225000));         // the average price, 122.5
    EXPECT_EQ(rows.text(u"tUGaku"_qs), u"615"_qs);
    rows.next();
    ASSERT_FALSE(rows.atEnd());
    EXPECT_EQ(rows.text(u"HinCode"_qs), u"0000000000102"_qs);
    rows.next();
    EXPECT_TRUE(rows.atEnd());
    rows.next();   // harmless at the end
    EXPECT_TRUE(rows.atEnd());
    // Past the end, every field reads as Null.
    EXPECT_TRUE(rows.field(u"HinCode"_qs).isNull());
}

TEST_F(StatementRowsTest, MissingFieldsReadAsNullAndZero)
{
    StatementRows rows = summary();
    EXPECT_TRUE(rows.hasField(u"tSuu"_qs));
    // A date-like name, as a pivot column would have, that the query does not return.
    EXPECT_FALSE(rows.hasField(u"2010/12/01"_qs));
    EXPECT_TRUE(rows.field(u"2010/12/01"_qs).isNull());
    EXPECT_EQ(rows.number(u"2010/12/01"_qs), Currency());
    EXPECT_EQ(rows.text(u"2010/12/01"_qs), QString());
}

TEST_F(StatementRowsTest, EmptyResultIsAtItsEndAtOnce)
{
    StatementRows rows = summary(u"WHERE Suu > 100"_qs);
    EXPECT_TRUE(rows.atEnd());
}

// A row added by hash can bring a new field name; it is appended to fields, and earlier rows read
// it as Null.
TEST(TableRows, PivotColumnsAddedLaterReadAsNullInEarlierRows)
{
    TableRows rows({u"HinCode"_qs});
    rows.addRow({Value(u"0000000000101"_qs)});
    rows.addRow(QHash<QString, Value>{{u"HinCode"_qs, Value(u"0000000000102"_qs)}, {u"2010/12/03"_qs, Value(4)}});
    EXPECT_EQ(rows.fields(), (QStringList{u"HinCode"_qs, u"2010/12/03"_qs}));
    EXPECT_TRUE(rows.field(u"2010/12/03"_qs).isNull());
    rows.next();
    EXPECT_EQ(rows.number(u"2010/12/03"_qs), Currency::fromYen(4));
    rows.next();
    EXPECT_TRUE(rows.atEnd());
    rows.rewind();
    // rewind goes back to the first row, and lookup ignores case here too.
    EXPECT_EQ(rows.text(u"hincode"_qs), u"0000000000101"_qs);
}

TEST(TableRows, NumbersFromTextRealsAndMoney)
{
    // Text is read as an amount without its blanks and thousands separators: " 1,234.5 " gives
    // 1234.5 yen, raw 12345000. Text that is no number, such as "abc", reads as zero.
    TableRows rows({u"Text"_qs, u"Real"_qs, u"Money"_qs, u"Bad"_qs, u"TooLarge"_qs}, {u"Money"_qs});
    rows.addRow({Value(u" 1,234.5 "_qs), Value(12.25), Value(Currency::fromRaw(15)), Value(u"abc"_qs),
                 Value(u"34028236692093847.3463000000000000000000"_qs)});
    EXPECT_EQ(rows.number(u"Text"_qs), Currency::fromRaw(12345000));
    EXPECT_EQ(rows.number(u"Real"_qs), Currency::fromRaw(122500));
    EXPECT_EQ(rows.number(u"Money"_qs), Currency::fromRaw(15));
    EXPECT_EQ(rows.number(u"Bad"_qs), Currency());
    EXPECT_EQ(rows.number(u"TooLarge"_qs), Currency());  // refused as text that is no amount, never 1
    // A money field keeps its raw 15, printed as 15 / 10000 = 0.0015 yen.
    EXPECT_EQ(rows.text(u"Money"_qs), u"0.0015"_qs);
}

} // namespace
