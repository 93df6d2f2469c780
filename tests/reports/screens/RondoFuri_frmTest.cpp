/*
 * Drives the debit screen by key over a store with two debit customers, owed 1,000 and 2,000, and
 * a consignor set. F5 writes a request file from the month, closing day, date and file fields, and
 * F8 reads a result file back and books each refused debit. F9 with the Excel choice writes the
 * failed debits. Bad entries or a malformed result file stop at the field to blame. fill() always
 * starts at the month field and confirms each of the four boxes with Return, so the cursor wraps
 * back to the month.
 */
#include "framework/screens/FormScaling.h"
#include "framework/screens/ScreenServices.h"
#include "reports/screens/RondoFuri_frm.h"
#include "support/DebitRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// Two debit customers billed in June 2010; the company's consignor set.
class RondoFuri_frmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        DebitRows::setConsignor(store.db());
        DebitRows::addDebitCustomer(store.ctx, 1, 1000);
        DebitRows::addDebitCustomer(store.ctx, 2, 2000);
        ScaleForm(&screen, store.ctx.settings);
        showActive(&screen);
    }

    // Types the four fields from the month on.
    void fill(const QString &month, const QString &closingDay, const QString &date, const QString &file)
    {
        screen.ebox[RondoFuri_frm::MonthField]->setFocus();
        for (const QString &text : {month, closingDay, date, file}) {
            retype(text);
            press(Qt::Key_Return);
        }
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    TempStore store;
    ScreenServices services{store.ctx};
    RondoFuri_frm screen{services};
    QTemporaryDir dir;
};

TEST_F(RondoFuri_frmTest, F5WritesTheRequestAndF8BooksTheResult)
{
    fill(u"6"_qs, u"20"_qs, u"0627"_qs, path(u"request.txt"_qs));
    EXPECT_EQ(focused(), screen.ebox[RondoFuri_frm::MonthField]);
    press(Qt::Key_F5);
    QFile request(path(u"request.txt"_qs));
    ASSERT_TRUE(request.open(QIODevice::ReadOnly));
    QByteArray result = request.readAll();
    // The request holds five records of 122 bytes each; the message counts the two customers and
    // their 1,000 + 2,000.
    EXPECT_EQ(result.size(), 5 * 122);
    EXPECT_TRUE(screen.message->text().startsWith(u"依頼データを作成しました。2件 3,000円"_qs))
        << screen.message->text().toStdString();

    result[122 * 2 + 111] = '3'; // customer 2: 預金者都合
    // The edited request is written back as the result file.
    QFile answer(path(u"result.txt"_qs));
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
    answer.write(result);
    answer.close();
    screen.ebox[RondoFuri_frm::FileField]->setFocus();
    retype(path(u"result.txt"_qs));
    // F8 lists the refused debit with its reason, enables Command[2] and books one Dny row of
    // Kubun 3.
    press(Qt::Key_F8);
    EXPECT_TRUE(screen.list->toPlainText().contains(u"得意先 2 得意先2: 2,000円 預金者都合"_qs))
        << screen.list->toPlainText().toStdString();
    ASSERT_EQ(screen.failures().size(), 1u);
    EXPECT_TRUE(screen.Command[2]->isEnabled());
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Dny WHERE Kubun = 3"_qs).toInt(), 1);

    // The failed debits as an Excel file: F11 ticks the choice, F9 writes the list's rows.
    QStringList told;
    // The prompts are replaced only here, so that the Excel path and the message come to the test.
    screen.prompts.askXlsxPath = [&](QWidget *, const QString &) { return path(u"failed.xlsx"_qs); };
    screen.prompts.tellXlsxWritten = [&](QWidget *, const QString &file, double) { told << file; };
    press(Qt::Key_F11);
    EXPECT_TRUE(screen.ExcelChoice->isChecked());
    press(Qt::Key_F9);
    EXPECT_EQ(told, QStringList{path(u"failed.xlsx"_qs)});
    const XlsxContent book = ReadXlsx(path(u"failed.xlsx"_qs));
    ASSERT_TRUE(book.problem.isEmpty()) << book.problem.toStdString();
    // rows counts the data rows, one fewer than the sheet's rows with its header.
    EXPECT_EQ(screen.lastPrinted.rows, static_cast<int>(book.rows.size()) - 1);
    EXPECT_GE(book.rows.size(), 2u);
}

TEST_F(RondoFuri_frmTest, ARefusedEntryIsToldAtItsField)
{
    struct Case
    {
        const char16_t *month, *closingDay, *date;
        int field;
    };
    // Month 13, closing day 32, and day 31 in month 6, which has 30 days, are each refused.
    const Case cases[] = {
        {u"13", u"20", u"0627", RondoFuri_frm::MonthField},
        {u"6", u"32", u"0627", RondoFuri_frm::ClosingDayField},
        {u"6", u"20", u"0631", RondoFuri_frm::DateField},
    };
    for (const Case &c : cases) {
        fill(QString::fromUtf16(c.month), QString::fromUtf16(c.closingDay), QString::fromUtf16(c.date),
             path(u"r.txt"_qs));
        ModalAnswers answers;
        // Each refusal shows one modal, closed by Return; allUsed() checks that it appeared.
        answers.then([](QWidget *w) { press(Qt::Key_Return, Qt::NoModifier, w); });
        press(Qt::Key_F5);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(focused(), screen.ebox[static_cast<size_t>(c.field)]) << c.field;
        // A refused entry writes no request file.
        EXPECT_FALSE(QFile::exists(path(u"r.txt"_qs)));
    }
}

TEST_F(RondoFuri_frmTest, ARefusedResultFileBooksNothing)
{
    QFile broken(path(u"broken.txt"_qs));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Four bytes, short of a whole record.
    broken.write("1910");
    broken.close();
    fill(u"6"_qs, u"20"_qs, u"0627"_qs, path(u"broken.txt"_qs));
    ModalAnswers answers;
    answers.then([](QWidget *w) { press(Qt::Key_Return, Qt::NoModifier, w); });
    // F8 reads the file named in the file field.
    press(Qt::Key_F8);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(screen.message->text().contains(u"1行目: レコードが120バイトではありません（4バイト）。"_qs))
        << screen.message->text().toStdString();
    EXPECT_EQ(focused(), screen.ebox[RondoFuri_frm::FileField]);
    // Not one row is booked.
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Dny"_qs).toInt(), 0);
}

} // namespace
