/*
 * Tests the contract period helpers. They cover completing an empty end one year on when Enter is
 * pressed on the start, and checking whether a start and end can be stored. They also cover the
 * Keiyaku text that joins the two dates and reads them back, and the delivery days StoredDays
 * gives for a stored text.
 */
#include "masters/ContractPeriod.h"

#include <gtest/gtest.h>

using namespace ContractPeriod;
using Outcome = Completion::Outcome;
using Field = PeriodProblem::Field;

TEST(ContractPeriod, EnterOnTheStartCompletesAnEmptyEnd)
{
    // The field at fault is compared only in refused cases.
    const struct
    {
        const char16_t *start, *end;
        Outcome outcome;
        const char16_t *startAfter, *endAfter;
        Field atFault; // Refused: the date the cursor goes to
    } cases[] = {
        {u"20100401", u"", Outcome::Completed, u"20100401", u"20110331", Field::Start},
        {u"20100615", u"", Outcome::Completed, u"20100615", u"20110614", Field::Start},
        {u"20120229", u"", Outcome::Completed, u"20120229", u"20130227", Field::Start}, // one year on is 28 February
        {u"020100401", u"", Outcome::Completed, u"20100401", u"20110331", Field::Start}, // read as its number
        {u"20100401", u"20100930", Outcome::Unchanged, u"20100401", u"20100930", Field::Start},
        {u"", u"", Outcome::Unchanged, u"", u"", Field::Start},
        {u"", u"20110331", Outcome::Unchanged, u"", u"20110331", Field::Start},
        // Refused with a message; the texts stay (the start as its number).
        {u"201004", u"", Outcome::Refused, u"201004", u"", Field::Start},
        {u"20100231", u"", Outcome::Refused, u"20100231", u"", Field::Start},
        {u"20101301", u"", Outcome::Refused, u"20101301", u"", Field::Start},
        {u"20100400", u"", Outcome::Refused, u"20100400", u"", Field::Start},
        {u"2010.04.01", u"", Outcome::Refused, u"2010.04", u"", Field::Start},
        {u"20100401", u"20100331", Outcome::Refused, u"20100401", u"20100331", Field::End}, // end before start
        {u"20100401", u"2011", Outcome::Refused, u"20100401", u"2011", Field::End},
    };
    for (const auto &c : cases) {
        const QString label = QString::fromUtf16(c.start) + u'/' + QString::fromUtf16(c.end);
        const Completion r = CompleteContractEnd(QString::fromUtf16(c.start), QString::fromUtf16(c.end));
        EXPECT_EQ(r.outcome, c.outcome) << label.toStdString();
        EXPECT_EQ(r.start, QString::fromUtf16(c.startAfter)) << label.toStdString();
        EXPECT_EQ(r.end, QString::fromUtf16(c.endAfter)) << label.toStdString();
        // A message is present only when the outcome is Refused.
        EXPECT_EQ(r.problem.message.isEmpty(), c.outcome != Outcome::Refused) << label.toStdString();
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(r.problem.field, c.atFault) << label.toStdString();
        }
    }
}

TEST(ContractPeriod, CheckPeriodNamesWhatCannotBeStored)
{
    const struct
    {
        const char16_t *start, *end;
        Field atFault;
        const char16_t *messageStart; // "" when the period can be stored
    } cases[] = {
        {u"", u"", Field::Start, u""},
        {u"20100401", u"", Field::Start, u""}, // a single day
        {u"20100401", u"20110331", Field::Start, u""},
        {u"20100401", u"20100401", Field::Start, u""},
        {u"", u"20110331", Field::Start, u"契約開始日を入力"},
        {u"2010041", u"20110331", Field::Start, u"契約開始日は"},
        {u"20100431", u"20110331", Field::Start, u"契約開始日は"},
        {u"20100401", u"20110229", Field::End, u"契約終了日は"},
        {u"20100401", u"20100331", Field::End, u"契約終了日が契約開始日より前"},
    };
    for (const auto &c : cases) {
        const QString label = QString::fromUtf16(c.start) + u'/' + QString::fromUtf16(c.end);
        const std::optional<PeriodProblem> problem = CheckPeriod(QString::fromUtf16(c.start), QString::fromUtf16(c.end));
        const QString expected = QString::fromUtf16(c.messageStart);
        if (expected.isEmpty()) {
            // Google Test streams the message only on failure, so problem is dereferenced only
            // when it holds a value.
            EXPECT_FALSE(problem) << label.toStdString() << ": " << problem->message.toStdString();
            continue;
        }
        ASSERT_TRUE(problem) << label.toStdString();
        EXPECT_EQ(problem->field, c.atFault) << label.toStdString();
        // Only the start of each message is compared, so the rest of its wording may change.
        EXPECT_TRUE(problem->message.startsWith(expected)) << problem->message.toStdString();
    }
}

TEST(ContractPeriod, KeiyakuIsStartThenEndAndReadsBackByItsEnds)
{
    // An empty period is stored as a single blank, and a start alone as its eight digits. EndOf of
    // a start alone gives that same day.
    EXPECT_EQ(Keiyaku(u""_qs, u""_qs), u" "_qs);
    EXPECT_EQ(Keiyaku(u"20100401"_qs, u"20110331"_qs), u"2010040120110331"_qs);
    EXPECT_EQ(Keiyaku(u"20100401"_qs, u""_qs), u"20100401"_qs);

    EXPECT_EQ(StartOf(u"2010040120110331"_qs), u"20100401"_qs);
    EXPECT_EQ(EndOf(u"2010040120110331"_qs), u"20110331"_qs);
    EXPECT_EQ(StartOf(u" "_qs), u""_qs);
    EXPECT_EQ(EndOf(u" "_qs), u""_qs);
    EXPECT_EQ(EndOf(u"20100401"_qs), u"20100401"_qs); // a single day
}

// The reading slip generation delivers by: stored periods as the screen writes them, and
// the forms older or outside data may hold.
TEST(ContractPeriod, StoredDaysAreTheDaysSlipGenerationDeliversOn)
{
    // A period with no start is open from 1900-01-01 to 9999-12-31. An end day past the month's
    // end is moved to the month's last day, as 20100231 becomes 28 February. An end that is no
    // date leaves the period open at the end.
    const struct
    {
        const char16_t *keiyaku;
        QDate first;
        QDate last;
    } cases[] = {
        {u" ", QDate(1900, 1, 1), QDate(9999, 12, 31)},                         // no period
        {u"", QDate(1900, 1, 1), QDate(9999, 12, 31)},
        {u"2010040120110331", QDate(2010, 4, 1), QDate(2011, 3, 31)},
        {u"20100401", QDate(2010, 4, 1), QDate(2010, 4, 1)},                   // a start alone: that day
        {u"2010020120100231", QDate(2010, 2, 1), QDate(2010, 2, 28)},          // past the month's end
        {u"20100401xxxxxxxx", QDate(2010, 4, 1), QDate(9999, 12, 31)},         // an end that is no date
        {u"0000000000000000", QDate(1900, 1, 1), QDate(9999, 12, 31)},         // numeric value 0
    };
    for (const auto &c : cases) {
        const DeliveryDays days = StoredDays(QString::fromUtf16(c.keiyaku));
        EXPECT_EQ(days.first, c.first) << QString::fromUtf16(c.keiyaku).toStdString();
        EXPECT_EQ(days.last, c.last) << QString::fromUtf16(c.keiyaku).toStdString();
    }
}
