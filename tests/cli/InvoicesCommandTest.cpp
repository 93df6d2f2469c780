#include "support/BatchRun.h"
#include "support/BillingRows.h"
#include "support/InvoiceRows.h"
#include "support/TempStore.h"

#include "billing/LedgerRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

BatchRun rondoBatch(const QString &dataDir, const QStringList &args)
{
    return BatchRun::run(dataDir, args, BatchRun::Display::None);
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(u"pdfinfo"_qs, {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u"Pages:"_qs))
            return line.mid(6).trimmed().toInt();
    return -1;
}

class InvoicesCommandTest : public ::testing::Test
{
protected:
    InvoicesCommandTest()
    {
        addProduct(store.db(), u"0000000000001"_qs, u"牛乳"_qs, yen(180));
        for (int code : {1, 2, 3}) {
            addCustomer(store.db(), {.code = code, .closingDay = 20});
            if (code != 3)
                InvoiceRows::deliver(store.db(), code, code, 6, QDate(2010, 6, 1), u"0000000000001"_qs, 2, yen(180));
        }
        InvoiceRows::addLedgerMonth(store.db(), 3, 6, {.Zenkaigaku = yen(500)}); // nothing to bill
        ActionAfterWork(store.ctx);
    }

    TempStore store;
    QTemporaryDir out;
};

TEST_F(InvoicesCommandTest, PrintsOnePageAnInvoiceAndCountsThosePassedOver)
{
    const QString pdf = out.filePath(u"invoices.pdf"_qs);
    const BatchRun r = rondoBatch(store.dataDir(), {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs,
                                                    u"20"_qs, u"--pdf"_qs, pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"2 invoices written, 1 customers passed over"_qs)) << r.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 2);

    const BatchRun one = rondoBatch(store.dataDir(), {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs,
                                                      u"20"_qs, u"--customers"_qs, u"2-2"_qs, u"--pdf"_qs, pdf});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_TRUE(one.out.contains(u"1 invoices written, 0 customers passed over"_qs)) << one.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
}

// Nothing to print: a failing exit and one line, like the lists; an earlier file of the name
// stays as it was and the line says it is no file of this run.
TEST_F(InvoicesCommandTest, NothingSelectedFailsAndLeavesTheEarlierFile)
{
    const QString pdf = out.filePath(u"invoices.pdf"_qs);
    const QStringList args = {u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"15"_qs, u"--pdf"_qs, pdf};
    const BatchRun none = rondoBatch(store.dataDir(), args);
    EXPECT_EQ(none.exitCode, 3); // refused by the data
    EXPECT_EQ(none.err, u"rondo-batch: no invoices for month 6, closing day 15 (0 customers passed over); nothing written\n"_qs);
    EXPECT_FALSE(QFile::exists(pdf));

    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("May's invoices");
    }
    const BatchRun again = rondoBatch(store.dataDir(), args);
    EXPECT_EQ(again.exitCode, 3); // refused by the data
    EXPECT_TRUE(again.err.endsWith(u"nothing written, "_qs + pdf + u" is an earlier file, left as it was\n"_qs))
        << again.err.toStdString();
    EXPECT_TRUE(again.out.isEmpty());
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("May's invoices"));
}

TEST_F(InvoicesCommandTest, BadInputGivesOneLineAndNoFile)
{
    const QString pdf = out.filePath(u"bad.pdf"_qs);
    const QStringList base = {u"invoices"_qs, u"--closing-day"_qs, u"20"_qs, u"--pdf"_qs, pdf};
    const struct
    {
        QStringList args;
        const char16_t *reason;
    } cases[] = {
        {QStringList{u"invoices"_qs, u"--month"_qs, u"13"_qs} + base.mid(1), u"--month"},
        {QStringList{u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs}, u"--pdf"},
        {base + QStringList{u"--month"_qs, u"6"_qs, u"--districts"_qs, u"5"_qs}, u"--districts"},
        {base + QStringList{u"--month"_qs, u"6"_qs, u"--customers"_qs, u"9-2"_qs}, u"得意先の範囲は"},
        {QStringList{u"invoices"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--pdf"_qs,
                     out.filePath(u"no/such/folder/x.pdf"_qs)},
         u"folder"},
    };
    for (const auto &c : cases) {
        const BatchRun r = rondoBatch(store.dataDir(), c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf16(c.reason))) << r.err.toStdString();
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }

    QTemporaryDir empty;
    const BatchRun missing = rondoBatch(empty.path(), QStringList{u"invoices"_qs, u"--month"_qs, u"6"_qs} + base.mid(1));
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
