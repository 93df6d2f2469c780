/*
 * Exercises the stops command of rondo-batch on a fresh store with five demo customers, which each
 * test creates through the init command in a temporary folder. Every command runs as a child
 * process. The stops helper then opens the store separately and reads the stops straight from the
 * year database, so each check sees only what the run committed. The tests cover adding, listing
 * and deleting stops, refusals with their exit codes, overlapping periods, and generate skipping a
 * stopped period. They also check that --help lists the exit codes.
 */
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "masters/DeliveryStops.h"
#include "support/BatchRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A store with five demo customers (products 4900000000016 onwards).
class StopsCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Year 2010 starting in April, so the demo stop in August 2010 and the March 2011 dates
        // used below fall inside this year's store.
        const BatchRun init = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs,
                                                      u"4"_qs, u"--demo"_qs, u"5"_qs});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }

    // Opens a new context on each call, so the counts reflect what the last child process wrote.
    std::vector<DeliveryStop> stops(int customer)
    {
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        return ReadStops(ctx.YearDatabase, customer);
    }

    BatchRun stopsRun(const QStringList &args)
    {
        return BatchRun::run(dir.path(), QStringList{u"stops"_qs} + args);
    }

    QTemporaryDir dir;
};

TEST_F(StopsCommandTest, AddListAndDelete)
{
    // The demo data may already hold stops, so counts are taken relative to this starting number.
    const size_t before = stops(2).size();
    BatchRun r = stopsRun({u"add"_qs, u"--customer"_qs, u"2"_qs, u"--from"_qs, u"20110303"_qs, u"--to"_qs,
                           u"20110310"_qs, u"--note"_qs, u"旅行"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The dates are typed as YYYYMMDD and echoed as YYYY-MM-DD; with no --product the stop covers
    // all products, and the note appears in parentheses.
    EXPECT_EQ(r.out, u"stop added: customer 2 2011-03-03 to 2011-03-10 all products (旅行)\n"_qs);
    ASSERT_EQ(stops(2).size(), before + 1);

    r = stopsRun({u"add"_qs, u"--customer"_qs, u"2"_qs, u"--from"_qs, u"20110311"_qs, u"--to"_qs, u"20110311"_qs,
                  u"--product"_qs, u"4900000000016"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = stopsRun({u"list"_qs, u"--customer"_qs, u"2"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"customer 2 2011-03-11 to 2011-03-11 product 4900000000016\n"_qs)) << r.out.toStdString();
    // The list ends with a total line; two adds give before + 2.
    EXPECT_TRUE(r.out.endsWith(u"%1 stops\n"_qs.arg(before + 2))) << r.out.toStdString();

    // Delete selects by customer and first day, so only the stop starting on 2011-03-03 goes and
    // the single-day product stop stays, leaving before + 1.
    r = stopsRun({u"delete"_qs, u"--customer"_qs, u"2"_qs, u"--from"_qs, u"20110303"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"deleted 1 stop of customer 2 from 2011-03-03\n"_qs);
    EXPECT_EQ(stops(2).size(), before + 1);
}

// A mistyped command line ends with 2, a request the data refuse with 3 (rondo-batch --help).
struct BadCase
{
    const char *name;
    QStringList args;
    const char16_t *reason;
    int exitCode;
};

// gtest prints the case name for a failing parameter instead of a dump of the struct.
void PrintTo(const BadCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case gets its own fresh store from the base fixture's SetUp.
class StopsCommandBadInputTest : public StopsCommandTest, public ::testing::WithParamInterface<BadCase>
{
};

// Cases that fail while reading the command line expect code 2, for example the impossible date
// 20110230. Cases that the data refuse expect code 3: a last day before the first, an unknown
// customer or product, a note with a control character, or nothing to delete.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopsCommandBadInputTest,
    ::testing::Values(
        BadCase{"NoAction", {}, u"stops needs add, list or delete", 2},
        BadCase{"UnknownAction", {u"stop"_qs}, u"unknown stops action", 2},
        BadCase{"NotADate",
                {u"add"_qs, u"--customer"_qs, u"1"_qs, u"--from"_qs, u"20110230"_qs, u"--to"_qs, u"20110305"_qs},
                u"--from must be a date", 2},
        BadCase{"MissingTo", {u"add"_qs, u"--customer"_qs, u"1"_qs, u"--from"_qs, u"20110301"_qs}, u"--to", 2},
        BadCase{"LastBeforeFirst",
                {u"add"_qs, u"--customer"_qs, u"1"_qs, u"--from"_qs, u"20110305"_qs, u"--to"_qs, u"20110301"_qs},
                u"終了日が開始日より前です。", 3},
        BadCase{"UnknownCustomer",
                {u"add"_qs, u"--customer"_qs, u"99"_qs, u"--from"_qs, u"20110301"_qs, u"--to"_qs, u"20110301"_qs},
                u"得意先が登録されていません。", 3},
        BadCase{"UnknownProduct",
                {u"add"_qs, u"--customer"_qs, u"1"_qs, u"--from"_qs, u"20110301"_qs, u"--to"_qs, u"20110301"_qs,
                 u"--product"_qs, u"77"_qs},
                u"商品が登録されていません。", 3},
        // A note with a line break would break the list's one line per stop.
        BadCase{"NoteWithALineBreak",
                {u"add"_qs, u"--customer"_qs, u"1"_qs, u"--from"_qs, u"20110301"_qs, u"--to"_qs, u"20110301"_qs,
                 u"--note"_qs, u"旅行\n帰省"_qs},
                u"備考に改行やタブなどの制御文字は使えません。", 3},
        BadCase{"DeleteNothing", {u"delete"_qs, u"--customer"_qs, u"1"_qs, u"--from"_qs, u"20110301"_qs},
                u"customer 1 has no stop from 2011-03-01", 3}));

TEST_P(StopsCommandBadInputTest, RefusesWithOneLineAndWritesNothing)
{
    // The count read through stops(0) must be the same after the refused run as before it.
    const size_t before = stops(0).size();
    const BatchRun r = stopsRun(GetParam().args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_TRUE(r.err.contains(QString::fromUtf16(GetParam().reason))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_EQ(stops(0).size(), before);
}

// The first stop covers all products from 3/3 to 3/10. The second covers one product from 3/10 to
// 3/12, so the two share 3/10 and the second is refused with code 3, in a message that names the
// existing period.
TEST_F(StopsCommandTest, OverlappingStopOfTheSameProductIsRefused)
{
    ASSERT_EQ(stopsRun({u"add"_qs, u"--customer"_qs, u"3"_qs, u"--from"_qs, u"20110303"_qs, u"--to"_qs, u"20110310"_qs})
                  .exitCode,
              0);
    const BatchRun r = stopsRun({u"add"_qs, u"--customer"_qs, u"3"_qs, u"--from"_qs, u"20110310"_qs, u"--to"_qs,
                                 u"20110312"_qs, u"--product"_qs, u"4900000000016"_qs});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(u"他の留守止め（3/3～3/10）と期間が重なっています。"_qs)) << r.err.toStdString();
}

} // namespace

namespace {

// The demo business stops customer 3 from 3 to 10 August; generate leaves those days out and
// says how many customer days it left out.
TEST_F(StopsCommandTest, GenerateLeavesTheDemoStopOutAndSaysSo)
{
    // The demo store must hold exactly one stop for customer 3, from 3 to 10 August 2010, covering
    // all products.
    const std::vector<DeliveryStop> demo = stops(3);
    ASSERT_EQ(demo.size(), 1u);
    EXPECT_EQ(demo.front().first, QDate(2010, 8, 3));
    EXPECT_EQ(demo.front().last, QDate(2010, 8, 10));
    EXPECT_TRUE(demo.front().product.isEmpty());

    int closingDay = 0;
    {
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        // Using the customer's own closing day makes generate include customer 3.
        closingDay = ctx.YearDatabase.scalar(u"SELECT Sime FROM Tor WHERE Code = 3"_qs).toInt();
    }
    const BatchRun r = BatchRun::run(dir.path(), {u"generate"_qs, u"--month"_qs, u"8"_qs, u"--closing-day"_qs,
                                                  QString::number(closingDay), u"--customer"_qs, u"3"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"customer days left out for stops"_qs)) << r.out.toStdString();
    Context ctx;
    OpenStoreForBatch(ctx, dir.path());
    // No slip lines may fall in the stopped days.
    EXPECT_EQ(ctx.YearDatabase
                  .scalar(u"SELECT COUNT(*) FROM Dud WHERE TorCode = 3 AND Hizuke >= '2010-08-03' AND Hizuke <= '2010-08-10'"_qs)
                  .toInt(),
              0);
    // Other August days must still have lines, so an empty run cannot pass the check above.
    EXPECT_GT(ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Dud WHERE TorCode = 3"_qs).toInt(), 0);
}

} // namespace

namespace {

// Every kind of end has its own exit code, and --help lists them.
TEST(BatchHelp, ListsTheExitCodes)
{
    // An empty data folder is enough, because --help must not need a store.
    const BatchRun r = BatchRun::run(QString(), {u"--help"_qs});
    ASSERT_EQ(r.exitCode, 0);
    // Each line is matched exactly, including its two leading spaces.
    for (const char16_t *line : {u"exit codes:", u"  0  done", u"  1  the store or a file could not be read or written",
                                 u"  2  the command line is wrong", u"  3  the data refuse the request"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf16(line))) << QString::fromUtf16(line).toStdString();
}

} // namespace
