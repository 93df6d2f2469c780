#include "framework/SlipCounters.h"
#include "store/Database.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class SlipCounters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Office 1 comes with the store (both counters 1); office 2 has Null counters.
        db().execute(u"INSERT INTO Eig (Code, Namae) VALUES (2, ?)"_qs, {u"支店"_qs});
    }
    Database &db() { return store.db(); }
    int stored(const QString &field, int office)
    {
        return static_cast<int>(db().scalar(u"SELECT "_qs + field + u" FROM Eig WHERE Code = ?"_qs, {office}).toInt64());
    }
    TempStore store;
};

TEST_F(SlipCounters, readsTheOfficesCounter)
{
    db().execute(u"UPDATE Eig SET DurNo = 57, DnyNo = 12 WHERE Code = 1"_qs);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dur"_qs, 1), 57);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dny"_qs, 1), 12);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dur"_qs, 2), 0); // Null
    EXPECT_EQ(ReadSlipCounter(db(), u"Dur"_qs, 9), 0); // no such office
}

TEST_F(SlipCounters, raisesButNeverLowers)
{
    db().execute(u"UPDATE Eig SET DurNo = 57 WHERE Code = 1"_qs);
    RaiseSlipCounter(db(), u"Dur"_qs, 1, 58);
    EXPECT_EQ(stored(u"DurNo"_qs, 1), 58);
    RaiseSlipCounter(db(), u"Dur"_qs, 1, 40);
    EXPECT_EQ(stored(u"DurNo"_qs, 1), 58);
    RaiseSlipCounter(db(), u"Dur"_qs, 1, 58);
    EXPECT_EQ(stored(u"DurNo"_qs, 1), 58);
    EXPECT_EQ(stored(u"DnyNo"_qs, 1), 1); // the other counter is untouched
}

TEST_F(SlipCounters, nullCountsAsZero)
{
    RaiseSlipCounter(db(), u"Dny"_qs, 2, 0);
    EXPECT_TRUE(db().scalar(u"SELECT DnyNo FROM Eig WHERE Code = 2"_qs).isNull());
    RaiseSlipCounter(db(), u"Dny"_qs, 2, 5);
    EXPECT_EQ(stored(u"DnyNo"_qs, 2), 5);
}

TEST_F(SlipCounters, missingOfficeIsLeftAlone)
{
    RaiseSlipCounter(db(), u"Dur"_qs, 9, 100);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Eig"_qs).toInt64(), 2);
}

TEST_F(SlipCounters, refusesOtherTableNames)
{
    for (const QString &name : {u"Tor"_qs, u""_qs, u"Dur; DROP TABLE Eig"_qs, u"DurNo"_qs}) {
        EXPECT_THROW(ReadSlipCounter(db(), name, 1), std::invalid_argument) << name.toStdString();
        EXPECT_THROW(RaiseSlipCounter(db(), name, 1, 5), std::invalid_argument) << name.toStdString();
    }
    EXPECT_TRUE(db().hasTable(u"Eig"_qs));
}

} // namespace
