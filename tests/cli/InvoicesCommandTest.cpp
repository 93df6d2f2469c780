/*
 * Runs the batch program's invoices command on a small temporary store and checks the PDFs it
 * writes, what it prints and its exit codes. The fixture gives three customers closing on day 20.
 * Customers 1 and 2 each get a delivery in month 6, while customer 3 has only a ledger month with
 * a previous balance, so the tests expect two invoices and one customer passed over. Every run
 * goes through rondoBatch with the store's data folder and returns a BatchRun whose exitCode, out
 * and err the tests read. The written files are read back with PdfPages, PdfPageSize and PdfText.
 */
#include "support/BatchRun.h"
#include "support/BillingRows.h"
#include "support/InvoiceRows.h"
#include "support/PdfText.h"
#include "support/TempStore.h"

#include "billing/LedgerRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

// Passes Display::None so no run in this file needs a screen.
BatchRun rondoBatch(const QString &dataDir, const QStringList &args)
{
    return BatchRun::run(dataDir, args, BatchRun::Display::None);
}

class InvoicesCommandTest : public ::testing::Test
{
protected:
    InvoicesCommandTest()
    {
        // The product that every delivery refers to by its code 0000000000001.
        addProduct(store.db(), u"0000000000001"_qs, u"牛乳"_qs, yen(180));
        // All three customers share closing day 20, so a run with --closing-day 20 selects each of
        // them and a run with 15 selects none.
        for (int code : {1, 2, 3}) {
            addCustomer(store.db(), {.code = code, .closingDay = 20});
            if (code != 3)
                InvoiceRows::deliver(store.db(), code, code, 6, QDate(2010, 6, 1), u"0000000000001"_qs, 2, yen(180));
        }
        InvoiceRows::addLedgerMonth(store.db(), 3, 6, {.Zenkaigaku = yen(500)}); // nothing to bill
        // Called once every fixture row is in, before any test starts the program on the store.
        ActionAfterWork(store.ctx);
    }

    // Each run is pointed at this store's data folder, and tests also write to its database
    // directly.
    TempStore store;
    // QTemporaryDir removes this folder and the PDFs in it when the test ends.
    QTemporaryDir out;
};

TEST_F(InvoicesCommandTest, PrintsOnePageAnInvoiceAndCountsThosePassedOver)
{
    // Both runs use this one path, so the second run's page count of 1 shows that it replaced the
    // first file.
    const QString pdf = out.filePath(u"invoices.pdf"_qs);
    const BatchRun r = rondoBatch(store.dataDir(), {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs,
                                                    u"20"_qs, u"--pdf"_qs, pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Customer 3 is passed over, leaving 2 invoices written; one page per invoice makes 2 pages.
    EXPECT_TRUE(r.out.contains(u"2 invoices written, 1 customers passed over"_qs)) << r.out.toStdString();
    EXPECT_EQ(PdfPages(pdf), 2);

    // --customers 2-2 limits the run to customer 2, and customer 3 falls outside the range, so it
    // is not even counted as passed over.
    const BatchRun one = rondoBatch(store.dataDir(), {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs,
                                                      u"20"_qs, u"--customers"_qs, u"2-2"_qs, u"--pdf"_qs, pdf});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_TRUE(one.out.contains(u"1 invoices written, 0 customers passed over"_qs)) << one.out.toStdString();
    EXPECT_EQ(PdfPages(pdf), 1);
}

// The paper: plain A4 by --layout plain or by the office's setting, which --layout form
// overrides; the pages' size says which.
TEST_F(InvoicesCommandTest, LayoutComesFromTheFlagOrTheSetting)
{
    const QString pdf = out.filePath(u"invoices.pdf"_qs);
    // ASSERT_* macros can't be used in a lambda that returns a value, so the exit code is checked
    // with EXPECT_EQ and the size is read even after a failed run.
    const auto pageSize = [&](const QStringList &extra) {
        const BatchRun r = rondoBatch(store.dataDir(), QStringList{u"invoices"_qs, u"--month"_qs, u"6"_qs,
                                                                   u"--closing-day"_qs, u"20"_qs, u"--pdf"_qs, pdf}
                                                           + extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return PdfPageSize(pdf);
    };
    const QString a4 = u"595 x 842 pts"_qs;   // 11906 × 16838 twips
    const QString form = u"864 x 336 pts"_qs; // 17280 × 6720 twips
    // With neither a flag nor the setting, the form paper is used.
    EXPECT_TRUE(pageSize({}).startsWith(form));
    EXPECT_TRUE(pageSize({u"--layout"_qs, u"plain"_qs}).startsWith(a4));
    // Sets the office's setting to plain A4. It stays for the rest of the test, so the last check
    // shows that --layout form wins over it.
    store.db().execute(u"INSERT INTO zSysFunc (Code, contents) VALUES (22, '白紙A4')"_qs);
    EXPECT_TRUE(pageSize({}).startsWith(a4));
    EXPECT_TRUE(pageSize({u"--layout"_qs, u"form"_qs}).startsWith(form));
}

// One file a customer for mail, named by customer code and month, instead of or beside the
// one file of the run.
TEST_F(InvoicesCommandTest, SplitWritesOneFileACustomer)
{
    // A folder of its own, so its listing holds only the files the split writes.
    QTemporaryDir mail;
    const QStringList base = {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs,
                              u"--layout"_qs, u"plain"_qs, u"--split"_qs, mail.path()};
    const BatchRun split = rondoBatch(store.dataDir(), base);
    ASSERT_EQ(split.exitCode, 0) << split.err.toStdString();
    EXPECT_TRUE(split.out.contains(u"2 invoices written, 1 customers passed over, one file each into"_qs))
        << split.out.toStdString();
    // Each file is named by the six-digit customer code and the year and month, e.g. customer 2 in
    // June 2010 gives 000002_201006.pdf; customer 3, with nothing to bill, gets no file.
    EXPECT_EQ(QDir(mail.path()).entryList(QDir::Files), (QStringList{u"000001_201006.pdf"_qs, u"000002_201006.pdf"_qs}));
    for (const QString &name : QDir(mail.path()).entryList(QDir::Files)) {
        EXPECT_EQ(PdfPages(mail.filePath(name)), 1) << name.toStdString();
        // name.at(5) is the last digit of the code: for 000002_201006.pdf it is '2', so the page
        // must carry お客様番号 00-000002.
        EXPECT_TRUE(PdfText(mail.filePath(name)).contains(u"お客様番号 00-00000"_qs + name.at(5))) << name.toStdString();
    }

    const QString pdf = out.filePath(u"all.pdf"_qs);
    // The same split plus --pdf writes the single file beside the per-customer ones, and that file
    // holds both invoices.
    const BatchRun both = rondoBatch(store.dataDir(), base + QStringList{u"--pdf"_qs, pdf});
    ASSERT_EQ(both.exitCode, 0) << both.err.toStdString();
    EXPECT_TRUE(both.out.contains(u"and one file each into"_qs)) << both.out.toStdString();
    EXPECT_EQ(PdfPages(pdf), 2);
}

// Nothing to print: a failing exit and one line, like the lists; an earlier file of the name
// stays as it was and the line says it is no file of this run.
TEST_F(InvoicesCommandTest, NothingSelectedFailsAndLeavesTheEarlierFile)
{
    const QString pdf = out.filePath(u"invoices.pdf"_qs);
    // Closing day 15 matches none of the fixture's customers, who all close on day 20.
    const QStringList args = {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"15"_qs, u"--pdf"_qs, pdf};
    const BatchRun none = rondoBatch(store.dataDir(), args);
    EXPECT_EQ(none.exitCode, 3); // refused by the data
    EXPECT_EQ(none.err, u"rondo-batch: no invoices for month 6, closing day 15 (0 customers passed over); nothing written\n"_qs);
    // With nothing selected, no file is created at all.
    EXPECT_FALSE(QFile::exists(pdf));

    {
        // Stands for an earlier run's output under the same name; the inner scope closes it before
        // the program runs.
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("May's invoices");
    }
    const BatchRun again = rondoBatch(store.dataDir(), args);
    EXPECT_EQ(again.exitCode, 3); // refused by the data
    EXPECT_TRUE(again.err.endsWith(u"nothing written, "_qs + pdf + u" is an earlier file, left as it was\n"_qs))
        << again.err.toStdString();
    // A refused run prints nothing on stdout, only its error line.
    EXPECT_TRUE(again.out.isEmpty());
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The earlier file keeps its old bytes exactly.
    EXPECT_EQ(earlier.readAll(), QByteArray("May's invoices"));
}

TEST_F(InvoicesCommandTest, BadInputGivesOneLineAndNoFile)
{
    const QString pdf = out.filePath(u"bad.pdf"_qs);
    // base has no --month, so each case adds its own; base.mid(1) drops the command word when a
    // case puts --month ahead of the rest.
    const QStringList base = {u"invoices"_qs, u"--closing-day"_qs, u"20"_qs, u"--pdf"_qs, pdf};
    const struct
    {
        QStringList args;
        // A fragment the error line must contain: either an option name or part of the message
        // text.
        const char16_t *reason;
    } cases[] = {
        {QStringList{u"invoices"_qs, u"--month"_qs, u"13"_qs} + base.mid(1), u"--month"},
        {QStringList{u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs}, u"--pdf"},
        {base + QStringList{u"--month"_qs, u"6"_qs, u"--districts"_qs, u"5"_qs}, u"--districts"},
        {base + QStringList{u"--month"_qs, u"6"_qs, u"--customers"_qs, u"9-2"_qs}, u"得意先の範囲は"},
        {QStringList{u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--pdf"_qs,
                     out.filePath(u"no/such/folder/x.pdf"_qs)},
         u"folder"},
        {base + QStringList{u"--month"_qs, u"6"_qs, u"--layout"_qs, u"a4"_qs}, u"--layout"},
        {base + QStringList{u"--month"_qs, u"6"_qs, u"--split"_qs, out.filePath(u"no-such-folder"_qs)}, u"--split"},
    };
    // Each case must fail, print a single error line and leave no bad.pdf behind.
    for (const auto &c : cases) {
        const BatchRun r = rondoBatch(store.dataDir(), c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf16(c.reason))) << r.err.toStdString();
        // trimmed() drops the final newline, so zero newlines left means exactly one line.
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }

    // An empty data folder holds no store, so the run must fail and still write no PDF.
    QTemporaryDir empty;
    const BatchRun missing = rondoBatch(empty.path(), QStringList{u"invoices"_qs, u"--month"_qs, u"6"_qs} + base.mid(1));
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
