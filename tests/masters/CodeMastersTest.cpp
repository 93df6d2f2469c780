/*
 * Tests the code master helpers against a temporary store. They cover finding a table description
 * by name, the next free code, and saving rows in new and edit mode. Each test gets a fresh
 * TempStore through the fixture. It opens a Recordset ordered by Code, passes it to save along
 * with the same database, and reads the table back with scalar queries.
 */
#include "masters/CodeMasters.h"
#include "store/Recordset.h"
#include "store/StoreError.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace {

class CodeMastersTest : public ::testing::Test
{
protected:
    // The table name is pasted into the SQL, so it is always taken from a table description, never
    // from typed text.
    Recordset open(const CodeMasterTable &t)
    {
        return Recordset(store.db(), u"SELECT * FROM "_qs + t.table + u" ORDER BY Code"_qs);
    }
    // Reads the name of one code, with the code passed as a bound parameter.
    QString name(const QString &table, int code)
    {
        return store.db().scalar(u"SELECT Namae FROM "_qs + table + u" WHERE Code = ?"_qs, {code}).toString();
    }

    TempStore store;
};

TEST_F(CodeMastersTest, onlyTheFourCodeTablesAreKnown)
{
    // Names match regardless of case, as "tan" and "CKU" show.
    EXPECT_EQ(CodeMasterTable::of(u"tan"_qs)->table, u"Tan"_qs);
    EXPECT_TRUE(CodeMasterTable::of(u"Tan"_qs)->hasLevel);
    EXPECT_EQ(CodeMasterTable::of(u"CKU"_qs)->table, u"Cku"_qs);
    EXPECT_EQ(CodeMasterTable::of(u"Chi"_qs)->nameBytes, 20);
    EXPECT_FALSE(CodeMasterTable::of(u"Tni"_qs)->hasKanaAndShort);
    EXPECT_EQ(CodeMasterTable::of(u"Tni"_qs)->nameBytes, 4);
    // Other tables, the empty name, and a name with a clause appended all give no description.
    for (const QString &other : {u"Tor"_qs, u"Tbn"_qs, u""_qs, u"Tan WHERE 1=1"_qs})
        EXPECT_FALSE(CodeMasterTable::of(other)) << other.toStdString();
}

TEST_F(CodeMastersTest, nextFreeCodeIsOneAboveTheHighest)
{
    const CodeMasterTable cku = *CodeMasterTable::of(u"Cku"_qs);
    // An empty table starts at 1. With codes 2 and 9 present the answer is 10, so the gap at 1 is
    // not reused.
    EXPECT_EQ(CodeMasters::nextFreeCode(store.db(), cku), 1);
    store.db().execute(u"INSERT INTO Cku (Code, Namae) VALUES (2, 'a'), (9, 'b')"_qs);
    EXPECT_EQ(CodeMasters::nextFreeCode(store.db(), cku), 10);
}

TEST_F(CodeMastersTest, newEditAndEmptyTexts)
{
    const CodeMasterTable tan = *CodeMasterTable::of(u"Tan"_qs);
    Recordset rs = open(tan);
    // The row holds code 3, the name and level 5. The two texts are left empty.
    CodeMasterRow row{3, QString(), u"高橋"_qs, QString(), 5};
    auto saved = CodeMasters::save(store.db(), rs, tan, RecordMode::New, row);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code, 3);
    EXPECT_FALSE(saved->renumbered);
    // An empty kana is stored as a single blank.
    EXPECT_EQ(store.db().scalar(u"SELECT kana FROM Tan WHERE Code = 3"_qs).toString(), u" "_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT TanLevel FROM Tan WHERE Code = 3"_qs).toInt(), 5);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 3); // the saved row is current

    row.Namae = u"高橋 次郎"_qs;
    saved = CodeMasters::save(store.db(), rs, tan, RecordMode::Edit, row);
    EXPECT_EQ(name(u"Tan"_qs, 3), u"高橋 次郎"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tan"_qs).toInt(), 1);

    // Edit of a code that vanished meanwhile adds it again.
    store.db().execute(u"DELETE FROM Tan"_qs);
    saved = CodeMasters::save(store.db(), rs, tan, RecordMode::Edit, row);
    EXPECT_EQ(name(u"Tan"_qs, 3), u"高橋 次郎"_qs);
}

// Code 1 is taken, so the new row goes one above the highest code, 4, to 5. The stored 1 is kept,
// and the recordset now holds three rows with 5 current.
TEST_F(CodeMastersTest, aTakenCodeIsRenumbered)
{
    const CodeMasterTable tni = *CodeMasterTable::of(u"Tni"_qs);
    store.db().execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, '本'), (4, '個')"_qs);
    Recordset rs = open(tni);
    const auto saved = CodeMasters::save(store.db(), rs, tni, RecordMode::New, CodeMasterRow{1, {}, u"袋"_qs, {}, 0});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code, 5);
    EXPECT_TRUE(saved->renumbered);
    EXPECT_EQ(name(u"Tni"_qs, 1), u"本"_qs);
    EXPECT_EQ(name(u"Tni"_qs, 5), u"袋"_qs);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(u"Code"_qs).toInt(), 5);
}

TEST_F(CodeMastersTest, noFreeCodeBelowTheLimitStoresNothing)
{
    const CodeMasterTable chi = *CodeMasterTable::of(u"Chi"_qs);
    // With 32000 taken, no code above the highest is left below the limit. The save refuses, adds
    // no row, and leaves the recordset out of edit mode.
    store.db().execute(u"INSERT INTO Chi (Code, Namae) VALUES (5, 'a'), (32000, 'b')"_qs);
    Recordset rs = open(chi);
    EXPECT_FALSE(CodeMasters::save(store.db(), rs, chi, RecordMode::New, CodeMasterRow{5, {}, u"c"_qs, {}, 0}));
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Chi"_qs).toInt(), 2);
    EXPECT_FALSE(rs.editing());
}

} // namespace
