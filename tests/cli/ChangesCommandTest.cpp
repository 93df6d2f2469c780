/*
 * Drives the changes subcommand (add, list, delete) through separate batch runs against a fresh
 * fiscal-2010 store with five demo customers, then reads the store directly to see what was
 * stored. Each fixture helper opens its own Context, so it observes the file only after the batch
 * process has finished. The main tests check the exact output lines, and that a second add of the
 * same customer, date and product does not duplicate the change. The parameterized cases check
 * that each refusal prints one line, ends with 2 for command-line errors and 3 for data refusals,
 * and stores no change.
 */
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "masters/DayChanges.h"
#include "support/BatchRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The product code used by every add, list and delete in this file.
const QString product = u"4900000000016"_qs;

// A store with five demo customers (products 4900000000016 onwards).
class ChangesCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Year 2010 with start month 4 gives the fiscal year 2010-04-01 to 2011-03-31, which is
        // why 20110401 is refused below.
        const BatchRun init = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs,
                                                      u"4"_qs, u"--demo"_qs, u"5"_qs});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }

    std::vector<DayChange> changes()
    {
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        // The date bounds are wide enough to return every stored change, so size() counts them
        // all.
        return DayChangesBetween(ctx.YearDatabase, QDate(2000, 1, 1), QDate(2100, 1, 1));
    }

    // The customer's quantity of the product on a day, over the slips.
    int slipQuantity(int customer, const QString &date)
    {
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        // COALESCE turns a day with no matching slip line into 0 instead of a null result.
        return ctx.YearDatabase
            .scalar(u"SELECT COALESCE(SUM(Suu), 0) FROM Dud WHERE TorCode = ? AND Hizuke = ? AND HinCode = ?"_qs,
                    {customer, date, product})
            .toInt();
    }

    int closingDay(int customer)
    {
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        // The customer's own closing day, passed to generate so that slips are made for that
        // customer's period.
        return ctx.YearDatabase.scalar(u"SELECT Sime FROM Tor WHERE Code = ?"_qs, {customer}).toInt();
    }

    BatchRun changesRun(const QStringList &args) { return BatchRun::run(dir.path(), QStringList{u"changes"_qs} + args); }

    QTemporaryDir dir;
};

TEST_F(ChangesCommandTest, AddListAndDelete)
{
    BatchRun r = changesRun({u"add"_qs, u"--customer"_qs, u"2"_qs, u"--date"_qs, u"20110303"_qs, u"--product"_qs,
                             product, u"--quantity"_qs, u"3"_qs, u"--note"_qs, u"来客"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"change added: customer 2 2011-03-03 product 4900000000016 quantity 3 (来客)\n"_qs);
    // Quantity 0 is accepted and stored as a change. Without --note, its listed line has no
    // parenthesized note.
    r = changesRun({u"add"_qs, u"--customer"_qs, u"3"_qs, u"--date"_qs, u"20110301"_qs, u"--product"_qs, product,
                    u"--quantity"_qs, u"0"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Each row pairs list arguments with the exact expected output. The unfiltered list shows
    // customer 2's 03-03 change before customer 3's 03-01 change, so the order is not by date
    // alone.
    const struct
    {
        QStringList args;
        const char16_t *out;
    } lists[] = {
        {{}, u"customer 2 2011-03-03 product 4900000000016 quantity 3 (来客)\n"
             u"customer 3 2011-03-01 product 4900000000016 quantity 0\n2 changes\n"},
        {{u"--customer"_qs, u"3"_qs}, u"customer 3 2011-03-01 product 4900000000016 quantity 0\n1 changes\n"},
        {{u"--from"_qs, u"20110302"_qs, u"--to"_qs, u"20110331"_qs},
         u"customer 2 2011-03-03 product 4900000000016 quantity 3 (来客)\n1 changes\n"},
    };
    for (const auto &l : lists) {
        r = changesRun(QStringList{u"list"_qs} + l.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf16(l.out)) << l.args.join(u' ').toStdString();
    }

    r = changesRun({u"delete"_qs, u"--customer"_qs, u"2"_qs, u"--date"_qs, u"20110303"_qs, u"--product"_qs, product});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"deleted the change of customer 2 on 2011-03-03 of product 4900000000016\n"_qs);
    // Only customer 3's change remains.
    EXPECT_EQ(changes().size(), 1u);
}

// After the month's slips are made, the change stays out of them unless --write-slips asks.
TEST_F(ChangesCommandTest, WritesIntoMadeSlipsOnlyWhenAsked)
{
    // Makes customer 2's August slips before any change exists, so the later add meets slips that
    // are already made.
    const BatchRun generated = BatchRun::run(dir.path(), {u"generate"_qs, u"--month"_qs, u"8"_qs, u"--closing-day"_qs,
                                                          QString::number(closingDay(2)), u"--customer"_qs, u"2"_qs});
    ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();
    // Whatever quantity generate produced is the baseline that the first add must leave untouched.
    const int before = slipQuantity(2, u"2010-08-05"_qs);

    BatchRun r = changesRun({u"add"_qs, u"--customer"_qs, u"2"_qs, u"--date"_qs, u"20100805"_qs, u"--product"_qs,
                             product, u"--quantity"_qs, u"7"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"already made and stay as they are"_qs)) << r.out.toStdString();
    EXPECT_EQ(slipQuantity(2, u"2010-08-05"_qs), before);

    // Same customer, date and product as before. The final count of 1 shows the change is not
    // stored twice, and this time the slip quantity becomes exactly 7.
    r = changesRun({u"add"_qs, u"--customer"_qs, u"2"_qs, u"--date"_qs, u"20100805"_qs, u"--product"_qs, product,
                    u"--quantity"_qs, u"7"_qs, u"--write-slips"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"written into the slips"_qs)) << r.out.toStdString();
    EXPECT_EQ(slipQuantity(2, u"2010-08-05"_qs), 7);
    EXPECT_EQ(changes().size(), 1u);
}

// A mistyped command line ends with 2, a request the data refuse with 3 (rondo-batch --help).
struct BadCase
{
    const char *name;
    QStringList args;
    // A substring that the single error line must contain. exitCode is the status the run must end
    // with.
    const char16_t *reason;
    int exitCode;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const BadCase &c, std::ostream *os)
{
    *os << c.name;
}

// Inherits the fixture, so each case runs against its own freshly initialised store.
class ChangesCommandBadInputTest : public ChangesCommandTest, public ::testing::WithParamInterface<BadCase>
{
};

// Builds a complete add command line for the shared product, with more appended after the
// quantity.
QStringList addArgs(const QString &customer, const QString &date, const QString &quantity,
                    const QStringList &more = {})
{
    return QStringList{u"add"_qs, u"--customer"_qs, customer, u"--date"_qs, date, u"--product"_qs, product,
                       u"--quantity"_qs, quantity}
           + more;
}

// NotADate uses 2011-02-30, which is all digits but no calendar date. OutsideTheFiscalYear is the
// day after the year's end. A note with a line break passes the command-line parse and is refused
// by the data checks with 3. The lambda names each instance after BadCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesCommandBadInputTest,
    ::testing::Values(
        BadCase{"NoAction", {}, u"changes needs add, list or delete", 2},
        BadCase{"UnknownAction", {u"change"_qs}, u"unknown changes action", 2},
        BadCase{"NotADate", addArgs(u"1"_qs, u"20110230"_qs, u"1"_qs), u"--date must be a date", 2},
        BadCase{"MissingQuantity", {u"add"_qs, u"--customer"_qs, u"1"_qs, u"--date"_qs, u"20110301"_qs,
                                    u"--product"_qs, product}, u"--quantity", 2},
        BadCase{"NegativeQuantity", addArgs(u"1"_qs, u"20110301"_qs, u"-1"_qs), u"--quantity", 2},
        BadCase{"ListToBeforeFrom", {u"list"_qs, u"--from"_qs, u"20110302"_qs, u"--to"_qs, u"20110301"_qs},
                u"--to must not be before --from", 2},
        BadCase{"OutsideTheFiscalYear", addArgs(u"1"_qs, u"20110401"_qs, u"1"_qs), u"日付が年度の範囲外です。", 3},
        BadCase{"UnknownCustomer", addArgs(u"99"_qs, u"20110301"_qs, u"1"_qs), u"得意先が登録されていません。", 3},
        BadCase{"UnknownProduct",
                {u"add"_qs, u"--customer"_qs, u"1"_qs, u"--date"_qs, u"20110301"_qs, u"--product"_qs, u"77"_qs,
                 u"--quantity"_qs, u"1"_qs},
                u"商品が登録されていません。", 3},
        BadCase{"NoteWithALineBreak", addArgs(u"1"_qs, u"20110301"_qs, u"1"_qs, {u"--note"_qs, u"来客\n法事"_qs}),
                u"備考に改行やタブなどの制御文字は使えません。", 3},
        BadCase{"DeleteNothing",
                {u"delete"_qs, u"--customer"_qs, u"1"_qs, u"--date"_qs, u"20110301"_qs, u"--product"_qs, product},
                u"customer 1 has no change of product 4900000000016 on 2011-03-01", 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_P(ChangesCommandBadInputTest, RefusesWithOneLineAndWritesNothing)
{
    const BatchRun r = changesRun(GetParam().args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_TRUE(r.err.contains(QString::fromUtf16(GetParam().reason))) << r.err.toStdString();
    // One newline in total means the reason fits on a single line.
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    // The store started with no changes, so any change found here was stored by a refused run.
    EXPECT_TRUE(changes().empty());
}

} // namespace
