/*
 * Tests the debit subcommand against a fiscal-2010 store with two debit customers: exporting a
 * request file and importing the bank's result. The export writes fixed 122-byte records. The
 * tests edit copies of that file byte by byte to make a bank answer or a broken file, import them,
 * and count the booked payments directly in the store. They also check the exit codes for
 * malformed, impossible and refused requests. Finally they check that the store, its folder and
 * its backup carry none of the checked group or other permission bits.
 */
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "support/BatchRun.h"
#include "support/DebitRows.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// OwnerOnly holds the owner's read and write bits. Others holds every group and other read/write
// bit that the private files must lack.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;

// A store of fiscal 2010 with the company's debit settings and two debit customers billed in
// June.
class DebitCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // No demo data, so the only debit customers are the two added below.
        const BatchRun init = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs, u"4"_qs});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        DebitRows::setConsignor(ctx.YearDatabase);
        // Customer 1 with 1000 and customer 2 with 2000 give the 3,000 yen total the export
        // reports, and customer 2's 2,000 yen failure line.
        DebitRows::addDebitCustomer(ctx, 1, 1000);
        DebitRows::addDebitCustomer(ctx, 2, 2000);
        // Kept so a test can aim the export at the store file itself and check the file's
        // permissions.
        storePath = ctx.YearDatabase.path();
    }

    BatchRun exportTo(const QString &path)
    {
        // Month 6, closing day 20 and the four-digit date 0627 are the arguments every accepted
        // export here uses.
        return BatchRun::run(dir.path(), {u"debit"_qs, u"export"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs,
                                          u"20"_qs, u"--date"_qs, u"0627"_qs, u"--out"_qs, path});
    }

    BatchRun importFrom(const QString &path, const QStringList &more = {})
    {
        return BatchRun::run(dir.path(), QStringList{u"debit"_qs, u"import"_qs, u"--file"_qs, path, u"--month"_qs,
                                                     u"6"_qs} + more);
    }

    QString file(const QString &name) const { return dir.filePath(name); }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // Returns an empty array when the file cannot be opened, so a missing file shows up as a
        // size mismatch.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    int debitPayments()
    {
        Context ctx;
        OpenStoreForBatch(ctx, dir.path());
        // Counts payment rows whose Nnaiyo is 口座振替, which is how booked debit payments are told
        // apart here.
        return ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Dny WHERE Nnaiyo = '口座振替'"_qs).toInt();
    }

    QTemporaryDir dir;
    QString storePath;
};

TEST_F(DebitCommandTest, ExportsAPrivateRequestAndBooksItsResultOnce)
{
    const BatchRun request = exportTo(file(u"request.txt"_qs));
    ASSERT_EQ(request.exitCode, 0) << request.err.toStdString();
    EXPECT_TRUE(request.out.contains(u"2 customers, total 3,000 yen"_qs)) << request.out.toStdString();
    const QByteArray bytes = read(file(u"request.txt"_qs));
    // Five records of 122 bytes each for the two customers.
    EXPECT_EQ(bytes.size(), 5 * 122);
    EXPECT_EQ(QFile::permissions(file(u"request.txt"_qs)) & Others, QFileDevice::Permissions());

    // The bank's answer: customer 2 could not be debited.
    QByteArray result = bytes;
    result[122 * 2 + 111] = '1';
    // Rewrites 36 bytes at offset 19 of the fourth record. With them in place the import accepts
    // the file.
    result.replace(122 * 3 + 19, 36, "000001000000001000000001000000002000");
    write(file(u"result.txt"_qs), result);
    const BatchRun first = importFrom(file(u"result.txt"_qs), {u"--pdf"_qs, file(u"failed.pdf"_qs)});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(u"1 payments booked"_qs)) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(u"line 3: 得意先 2 得意先2: 2,000円 資金不足"_qs)) << first.out.toStdString();
    EXPECT_TRUE(QFileInfo(file(u"failed.pdf"_qs)).size() > 0);

    // Importing the same file again books nothing new and reports the earlier booking, so the
    // store keeps exactly one payment.
    const BatchRun again = importFrom(file(u"result.txt"_qs));
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(u"0 payments booked, 1 booked before"_qs)) << again.out.toStdString();
    EXPECT_EQ(debitPayments(), 1);
}

TEST_F(DebitCommandTest, ABrokenTrailerIsRefusedWithItsLine)
{
    ASSERT_EQ(exportTo(file(u"request.txt"_qs)).exitCode, 0);
    QByteArray broken = read(file(u"request.txt"_qs));
    // Overwrites 6 bytes at offset 1 of the fourth record. The import names that line and refuses
    // with 3 before booking anything.
    broken.replace(122 * 3 + 1, 6, "000003");
    write(file(u"broken.txt"_qs), broken);
    const BatchRun run = importFrom(file(u"broken.txt"_qs));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(u"broken.txt: 4行目: トレーラの合計件数"_qs)) << run.err.toStdString();
    EXPECT_EQ(debitPayments(), 0);
}

TEST_F(DebitCommandTest, RefusesWhatItCannotDo)
{
    // 627 has the wrong form and ends with 2. 0230 has the right form but is no calendar date, so
    // it is a data refusal with 3.
    EXPECT_EQ(BatchRun::run(dir.path(), {u"debit"_qs, u"export"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs,
                                         u"20"_qs, u"--date"_qs, u"627"_qs, u"--out"_qs, file(u"r.txt"_qs)})
                  .exitCode,
              2);
    EXPECT_EQ(BatchRun::run(dir.path(), {u"debit"_qs, u"export"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs,
                                         u"20"_qs, u"--date"_qs, u"0230"_qs, u"--out"_qs, file(u"r.txt"_qs)})
                  .exitCode,
              3);
    // send is not a debit action, so the run ends with 2.
    EXPECT_EQ(BatchRun::run(dir.path(), {u"debit"_qs, u"send"_qs}).exitCode, 2);
    // A request file never replaces the store.
    EXPECT_EQ(exportTo(storePath).exitCode, 2);
    // Neither refused export created r.txt.
    EXPECT_FALSE(QFileInfo::exists(file(u"r.txt"_qs)));
    // A missing result file ends with 1.
    EXPECT_EQ(importFrom(file(u"missing.txt"_qs)).exitCode, 1);
}

TEST_F(DebitCommandTest, AStoreWithAccountsAndItsBackupAreTheOwnersOnly)
{
    // The store file lacks every bit in Others. Its folder lacks group read, other read and other
    // execute.
    EXPECT_EQ(QFile::permissions(storePath) & Others, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(QFileInfo(storePath).absolutePath())
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    const BatchRun backup = BatchRun::run(dir.path(), {u"backup"_qs});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    const QString backupPath = QFileInfo(storePath).absoluteDir().filePath(u"back2010.MDB"_qs);
    ASSERT_TRUE(QFileInfo::exists(backupPath)) << backup.out.toStdString();
    EXPECT_EQ(QFile::permissions(backupPath) & Others, QFileDevice::Permissions());
    // At least one owner bit stays set, so the backup remains readable or writable by its owner.
    EXPECT_TRUE(QFile::permissions(backupPath) & OwnerOnly);
}

} // namespace
