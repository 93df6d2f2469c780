/*
 * Checks the per-office slip counters held in Eig columns such as DurNo and DnyNo. ReadSlipCounter
 * reads one, and RaiseSlipCounter only moves one up. SlipNumberTaker hands out numbers from a
 * counter, passes over numbers that slips of that office already use, and writes the counter back
 * only on finish(). The table name picks the column, and the names tested as refused throw
 * std::invalid_argument.
 */
#include "framework/SlipCounters.h"
#include "store/Database.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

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
    // Reads a counter column straight from Eig; field is a column name written in these tests.
    int stored(const QString &field, int office)
    {
        return static_cast<int>(db().scalar(u"SELECT "_qs + field + u" FROM Eig WHERE Code = ?"_qs, {office}).toInt64());
    }
    TempStore store;
};

// Null counters and missing offices both read as 0.
TEST_F(SlipCounters, readsTheOfficesCounter)
{
    db().execute(u"UPDATE Eig SET DurNo = 57, DnyNo = 12 WHERE Code = 1"_qs);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dur"_qs, 1), 57);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dny"_qs, 1), 12);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dur"_qs, 2), 0); // Null
    EXPECT_EQ(ReadSlipCounter(db(), u"Dur"_qs, 9), 0); // no such office
}

// The stored value changes only for a strictly higher number; an equal or lower one leaves it as
// it is.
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

// Raising a Null counter to 0 writes nothing, since 0 is not above the Null read as 0.
TEST_F(SlipCounters, nullCountsAsZero)
{
    RaiseSlipCounter(db(), u"Dny"_qs, 2, 0);
    EXPECT_TRUE(db().scalar(u"SELECT DnyNo FROM Eig WHERE Code = 2"_qs).isNull());
    RaiseSlipCounter(db(), u"Dny"_qs, 2, 5);
    EXPECT_EQ(stored(u"DnyNo"_qs, 2), 5);
}

// No row is created for an office that does not exist.
TEST_F(SlipCounters, missingOfficeIsLeftAlone)
{
    RaiseSlipCounter(db(), u"Dur"_qs, 9, 100);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Eig"_qs).toInt64(), 2);
}

// The taker hands out numbers from the counter, passes over numbers stored slips already have
// (a counter lowered outside the program), and raises the counter only when finished.
TEST_F(SlipCounters, takerPassesOverStoredNumbersAndRaisesTheCounterWhenFinished)
{
    // The counter starts at 5, office 1 already has slips 6, 7 and 9, and office 2 has a slip 5.
    db().execute(u"UPDATE Eig SET DnyNo = 5 WHERE Code = 1"_qs);
    for (int dno : {6, 7, 9})
        db().execute(u"INSERT INTO Dny (Dno, Eda, EigCode) VALUES (?, 1, 1)"_qs, {dno});
    db().execute(u"INSERT INTO Dny (Dno, Eda, EigCode) VALUES (5, 1, 2)"_qs); // another office's
    {
        SlipNumberTaker unfinished(db(), u"Dny"_qs, 1);
        EXPECT_EQ(unfinished.take(), 5);
    }
    EXPECT_EQ(stored(u"DnyNo"_qs, 1), 5);

    // Number 5 is free again, since the dropped taker's 5 was never stored and office 2's slip 5
    // does not count. The taker passes over 6, 7 and 9, giving 5, 8, 10 and 11, and finish()
    // stores 12, one past the last number taken.
    SlipNumberTaker taker(db(), u"Dny"_qs, 1);
    std::vector<int> taken;
    for (int i = 0; i < 4; ++i) {
        taken.push_back(taker.take());
        db().execute(u"INSERT INTO Dny (Dno, Eda, EigCode) VALUES (?, 1, 1)"_qs, {taken.back()});
    }
    EXPECT_EQ(taken, (std::vector<int>{5, 8, 10, 11}));
    taker.finish();
    EXPECT_EQ(taker.firstNumber(), 5);
    EXPECT_EQ(taker.nextNumber(), 12);
    EXPECT_EQ(stored(u"DnyNo"_qs, 1), 12);
    EXPECT_THROW(SlipNumberTaker(db(), u"Tor"_qs, 1), std::invalid_argument);
}

// Each name here throws, including one carrying SQL text, and Eig still exists afterwards.
TEST_F(SlipCounters, refusesOtherTableNames)
{
    for (const QString &name : {u"Tor"_qs, u""_qs, u"Dur; DROP TABLE Eig"_qs, u"DurNo"_qs}) {
        EXPECT_THROW(ReadSlipCounter(db(), name, 1), std::invalid_argument) << name.toStdString();
        EXPECT_THROW(RaiseSlipCounter(db(), name, 1, 5), std::invalid_argument) << name.toStdString();
    }
    EXPECT_TRUE(db().hasTable(u"Eig"_qs));
}

} // namespace
