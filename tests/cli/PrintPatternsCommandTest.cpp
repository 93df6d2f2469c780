/*
 * Checks the print-patterns command of rondo-batch end to end. The first test stores two billing
 * patterns in a temporary store, runs the command into a temporary folder, and then reads the
 * resulting PDF back as text through the external pdftotext tool. The second test runs a table of
 * malformed argument lists. Each one must fail with exit code 2 and exactly one prefixed error
 * line, and none of them may leave a PDF behind. A data folder that holds no store must also be
 * refused.
 */
#include "support/BatchRun.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

BatchRun rondoBatch(const QString &dataDir, const QStringList &args)
{
    return BatchRun::run(dataDir, args, BatchRun::Display::None); // rondo-batch must not need a display);
}

// Returns the PDF's text as laid out on the page, or an empty string when pdftotext cannot be
// started, runs longer than a minute, or exits with an error; an empty result makes every later
// contains check fail rather than stopping the test.
QString pdfText(const QString &path)
{
    QProcess p;
    // The argument "-" sends the extracted text to standard output, which is read back below
    // instead of a file.
    p.start(u"pdftotext"_qs, {u"-layout"_qs, path, u"-"_qs});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(PrintPatternsCommand, WritesThePatternListIntoAPdf)
{
    TempStore store;
    BillingRows::addPattern(store.db(), 1, u"01001200000000"_qs);
    BillingRows::addPattern(store.db(), 2, u"00020000020000"_qs);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"patterns.pdf"_qs);

    const BatchRun r = rondoBatch(store.dataDir(), {u"print-patterns"_qs, u"--pdf"_qs, pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The count in the summary line must match the two patterns added above.
    EXPECT_TRUE(r.out.startsWith(u"2 patterns printed"_qs)) << r.out.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the first bytes are read, to confirm the file starts with the PDF signature rather than
    // being empty or text.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"日曜"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"土曜"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"12"_qs)) << text.toStdString();
}

TEST(PrintPatternsCommand, BadArgumentsGiveOneLineAndNoFile)
{
    TempStore store;
    QTemporaryDir out;
    // The reason is only a fragment that must appear somewhere in the error line, not the whole
    // message.
    const struct
    {
        QStringList args;
        int exitCode;
        const char16_t *reason;
    } cases[] = {
        {{u"print-patterns"_qs}, 2, u"--pdf is required"},
        {{u"print-patterns"_qs, u"--pdf"_qs}, 2, u"--pdf"},
        {{u"print-patterns"_qs, u"--pdf"_qs, out.path()}, 2, u"names a folder"},
        {{u"print-patterns"_qs, u"--pdf"_qs, out.filePath(u"no/such/folder/p.pdf"_qs)}, 2, u"does not exist"},
        {{u"print-patterns"_qs, u"--pdf"_qs, out.filePath(u"p.pdf"_qs), u"--month"_qs, u"3"_qs}, 2, u"--month"},
    };
    // Every case must end with code 2, the rondo-batch prefix and exactly one newline, so a
    // message that spans two lines fails even when it holds the reason.
    for (const auto &c : cases) {
        const BatchRun r = rondoBatch(store.dataDir(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(u"rondo-batch: "_qs)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf16(c.reason))) << r.err.toStdString();
    }
    // The last case names p.pdf with a valid folder, so this shows that the --month refusal
    // happens before anything is written.
    EXPECT_FALSE(QFile::exists(out.filePath(u"p.pdf"_qs)));

    // A folder without a store.
    QTemporaryDir empty;
    // For a folder without a store only a non-zero code and a single line are required, not a
    // particular code or prefix.
    const BatchRun r = rondoBatch(empty.path(), {u"print-patterns"_qs, u"--pdf"_qs, out.filePath(u"p.pdf"_qs)});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath(u"p.pdf"_qs)));
}
