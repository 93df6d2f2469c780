#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreError.h"
#include "store/StoreCheck.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <ostream>

TEST(Schema, CreatesEveryTableWithEveryField)
{
    TempStore store;
    const QStringList expected = {u"zSysFunc"_qs, u"Com"_qs, u"Eig"_qs, u"Tan"_qs, u"Cku"_qs, u"Chi"_qs,
                                  u"Tbn"_qs, u"Tni"_qs, u"Tor"_qs, u"Nou"_qs, u"Hin"_qs, u"Pat"_qs,
                                  u"PatTor"_qs, u"Dur"_qs, u"Dud"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs,
                                  u"SyokiZan"_qs, u"Rusu"_qs, u"Rinji"_qs, u"Temp"_qs, u"TempUri"_qs};
    EXPECT_EQ(Schema::tableNames(), expected);
    for (const Schema::Table &t : Schema::tables()) {
        ASSERT_TRUE(store.db().hasTable(t.name)) << t.name.toStdString();
        // In their order; the server keeps unquoted names in lower case.
        QStringList want;
        for (const Schema::Field &f : t.fields)
            want << f.name.toLower();
        QStringList have = store.db().columns(t.name);
        for (QString &c : have)
            c = c.toLower();
        EXPECT_EQ(have, want) << t.name.toStdString();
    }
    // Spot checks of field lists that other code relies on by name.
    EXPECT_EQ(store.db().columns(u"Com"_qs).size(), 50);
    EXPECT_EQ(store.db().columns(u"TtoD"_qs).size(), 19);
    EXPECT_TRUE(store.db().columns(u"Hin"_qs).contains(u"Uri5"_qs, Qt::CaseInsensitive));
    // Names are matched without regard to case, as the old engine did.
    EXPECT_TRUE(store.db().hasTable(u"syokizan"_qs));
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(teika) FROM hin"_qs).toInt(), 0);
}

struct DuplicateCase
{
    const char *name;
    const char16_t *insert;
    std::vector<Value> first;
    std::vector<Value> second;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const DuplicateCase &c, std::ostream *os)
{
    *os << c.name;
}

class SchemaKeys : public ::testing::TestWithParam<DuplicateCase>
{
};

TEST_P(SchemaKeys, RefuseADuplicateKey)
{
    TempStore store;
    const DuplicateCase &c = GetParam();
    const QString sql = QString::fromUtf16(c.insert);
    store.db().execute(sql, c.first);
    EXPECT_THROW(store.db().execute(sql, c.second), StoreError);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SchemaKeys,
    ::testing::Values(
        DuplicateCase{"Tor", u"INSERT INTO Tor (Code, Namae) VALUES (?, ?)", {7, u"山田"}, {7, u"佐藤"}},
        DuplicateCase{"Hin", u"INSERT INTO Hin (Code) VALUES (?)", {u"0000000000123"}, {u"0000000000123"}},
        DuplicateCase{"Pat", u"INSERT INTO Pat (Code, KohaiType) VALUES (?, ?)", {1, u"00010001000100"},
                      {2, u"00010001000100"}},
        DuplicateCase{"Dur", u"INSERT INTO Dur (Dno, EigCode, TorCode) VALUES (?, ?, ?)", {5, 1, 10}, {5, 1, 11}},
        DuplicateCase{"Dud", u"INSERT INTO Dud (Dno, EigCode, Eda) VALUES (?, ?, ?)", {5, 1, 1}, {5, 1, 1}},
        DuplicateCase{"Dny", u"INSERT INTO Dny (Dno, EigCode) VALUES (?, ?)", {9, 1}, {9, 1}},
        DuplicateCase{"Tto", u"INSERT INTO Tto (TorCode, NouCode, EigCode) VALUES (?, ?, ?)", {3, 0, 1}, {3, 0, 1}},
        DuplicateCase{"TtoD", u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo) VALUES (?, ?, ?, ?)",
                      {3, 0, 1, 0}, {3, 0, 1, 0}},
        DuplicateCase{"SyokiZan", u"INSERT INTO SyokiZan (TorCode, Getudo, Zan) VALUES (?, ?, ?)", {3, 4, 100},
                      {3, 5, 200}},
        DuplicateCase{"zSysFunc", u"INSERT INTO zSysFunc (Code, contents) VALUES (?, ?)", {123, u"a"}, {123, u"b"}},
        DuplicateCase{"Nou", u"INSERT INTO Nou (TorCode, Code) VALUES (?, ?)", {3, 1}, {3, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Schema, KeepsValuesOfTheRightKind)
{
    TempStore store;
    Database &db = store.db();
    // Money is exact ten-thousandths; a fractional real in a money column is refused
    // rather than stored as a rounded double.
    db.execute(u"INSERT INTO Hin (Code, Teika) VALUES (?, ?)"_qs, {u"A"_qs, Currency::fromRaw(1282500)});
    EXPECT_EQ(db.scalar(u"SELECT Teika FROM Hin WHERE Code = ?"_qs, {u"A"_qs}).toCurrency(), Currency::fromRaw(1282500));
    EXPECT_THROW(db.execute(u"UPDATE Hin SET Teika = ?"_qs, {128.25}), StoreError);
    EXPECT_THROW(db.execute(u"INSERT INTO Tor (Code, Sime) VALUES (1, ?)"_qs, {u"end"_qs}), StoreError);
    // A placeholder contract line carries only the customer; several may coexist with
    // real lines, and product codes keep their leading zeros.
    db.execute(u"INSERT INTO PatTor (TorCode) VALUES (5)"_qs);
    db.execute(u"INSERT INTO PatTor (TorCode, TorNo, HinCode) VALUES (5, 1, ?)"_qs, {u"0000000000123"_qs});
    EXPECT_EQ(db.scalar(u"SELECT HinCode FROM PatTor WHERE TorNo = 1"_qs).toString(), u"0000000000123"_qs);
    EXPECT_TRUE(db.scalar(u"SELECT TorNo FROM PatTor WHERE HinCode IS NULL"_qs).isNull());
}

TEST(Schema, RefusesToCreateOverAnExistingSchema)
{
    TempStore store;
    EXPECT_THROW(Schema::create(store.db()), StoreError);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Com"_qs).toInt(), 1);
}
