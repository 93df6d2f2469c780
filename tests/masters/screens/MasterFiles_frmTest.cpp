#include "framework/CsvText.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/MasterFiles_frm.h"
#include "store/Database.h"
#include "support/ScreenKeys.h"
#include "support/StoreFiles.h"
#include "support/DemoStore.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

class MasterFiles_frmTest : public ::testing::Test
{
protected:
    void SetUp() override { showActive(&window); }

    QString path(const QString &name) const { return dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList reportLines() const
    {
        QStringList lines;
        for (int i = 0; i < window.Report->count(); ++i)
            lines << window.Report->item(i)->text();
        return lines;
    }

    // Adds a step that answers the yes/no question with "はい" or with the selected answer.
    static void answerQuestion(ModalAnswers &answers, QString *question, bool yes)
    {
        answers.then([question, yes](QWidget *w) {
            auto *confirm = qobject_cast<Confirm_frm *>(w);
            ASSERT_NE(confirm, nullptr) << w->metaObject()->className();
            *question = confirm->Frame->title();
            EXPECT_TRUE(confirm->Option[1]->isChecked()); // いいえ selected
            if (yes)
                press(Qt::Key_Up, Qt::NoModifier, w);
            press(Qt::Key_Return, Qt::NoModifier, w);
        });
    }

    // Presses the key and answers "いいえ" to the question it opens; returns the question.
    static QString pressAndRefuse(int key)
    {
        ModalAnswers answers;
        QString question;
        answerQuestion(answers, &question, false);
        press(key);
        EXPECT_TRUE(answers.allUsed());
        return question;
    }

    QByteArray hash() { return StoreContentHash(store.databasePath()); }

    TempStore store{DemoTempStoreOptions(5)};
    ScreenServices services{store.ctx};
    MasterFiles_frm window{services};
    QTemporaryDir dir;
};

} // namespace

// By keys: Down to 配達パターン, Return to the file, Return checks it: the list tells what the
// file adds and changes and nothing is written; F6 asks (いいえ selected) and then takes it in.
TEST_F(MasterFiles_frmTest, ChecksThenImportsOnTheQuestion)
{
    EXPECT_EQ(window.windowTitle(), u"データ取込・出力"_qs);
    write(u"patterns.csv"_qs, "コード,日,月,火,水,木,金,土\r\n"
                             "98,0,0,0,3,0,0,0\r\n");
    EXPECT_EQ(focused(), window.Kind);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(window.Kind->currentText(), u"配達パターン"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), window.FilePath);
    type(path(u"patterns.csv"_qs));
    const QByteArray before = hash();
    press(Qt::Key_Return);
    EXPECT_EQ(reportLines(), (QStringList{u"patterns.csv（UTF-8） 1行: 追加 1件、変更 0件、変更なし 0件"_qs,
                                          u"追加 2行目 コード 98 00000003000000"_qs}));
    EXPECT_EQ(hash(), before);

    // いいえ: nothing is written.
    EXPECT_EQ(pressAndRefuse(Qt::Key_F6), u"配達パターンを一覧のとおり取り込みますか？"_qs);
    EXPECT_EQ(hash(), before);
    ModalAnswers answers;
    QString question, done;
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    answerQuestion(answers, &question, true);
    answerAlert(answers, &done, &icon);
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(done, u"取り込みました。追加 1件、変更 0件"_qs);
    EXPECT_EQ(icon, QStyle::SP_MessageBoxInformation);
    EXPECT_EQ(store.db().scalar(u"SELECT KohaiType FROM Pat WHERE Code = 98"_qs).toString(), u"00000003000000"_qs);
}

// A file with bad rows: the list names each with its row, field and message, F6 asks nothing
// and writes nothing.
TEST_F(MasterFiles_frmTest, BadRowsAreListedAndNothingIsAsked)
{
    write(u"customers.csv"_qs, "コード,請求締日\r\n1,35\r\n2,20\r\nx,5\r\n");
    press(Qt::Key_Return);
    type(path(u"customers.csv"_qs));
    const QByteArray before = hash();
    ModalAnswers answers; // no window may open
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], u"customers.csv（UTF-8） 取り込めません: 2件の誤り。何も書き込んでいません。"_qs);
    EXPECT_EQ(lines[1], u"2行目 請求締日: 請求締日は0～31の範囲で入力してください。"_qs);
    EXPECT_TRUE(lines[2].startsWith(u"4行目 コード: "_qs)) << lines[2].toStdString();
    EXPECT_EQ(hash(), before);
}

// F7 writes the chosen kind: an Excel file for a name ending in .xlsx, a CSV file otherwise;
// an existing file is replaced only on "はい"; the store's own file is refused without a
// question.
TEST_F(MasterFiles_frmTest, ExportsToTheTypedFile)
{
    press(Qt::Key_Down); // 商品
    press(Qt::Key_Return);
    type(path(u"products.xlsx"_qs));
    {
        ModalAnswers answers;
        QString done;
        answerAlert(answers, &done);
        press(Qt::Key_F7);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_TRUE(done.startsWith(u"商品 "_qs)) << done.toStdString();
    }
    const XlsxContent book = ReadXlsx(path(u"products.xlsx"_qs));
    ASSERT_TRUE(book.problem.isEmpty()) << book.problem.toStdString();
    EXPECT_EQ(book.sheetName, u"商品"_qs);
    EXPECT_EQ(book.cell(0, 0).value, u"商品コード"_qs);
    EXPECT_GT(book.rows.size(), 1u);

    write(u"products.csv"_qs, "old");
    retype(path(u"products.csv"_qs));
    EXPECT_EQ(pressAndRefuse(Qt::Key_F7), u"products.csv は既にあります。置き換えますか？"_qs);
    QFile kept(path(u"products.csv"_qs));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();
    {
        ModalAnswers answers;
        QString question, done;
        answerQuestion(answers, &question, true);
        answerAlert(answers, &done);
        press(Qt::Key_F7);
        EXPECT_TRUE(answers.allUsed());
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(SplitCsvRecords(DecodeCsvBytes(kept.readAll()).text).records.front().fields.front(), u"商品コード"_qs);

    const QByteArray before = hash();
    retype(store.databasePath());
    ModalAnswers answers;
    QString refusal;
    answerAlert(answers, &refusal);
    press(Qt::Key_F7);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(refusal.startsWith(u"出力できませんでした。"_qs)) << refusal.toStdString();
    EXPECT_EQ(hash(), before);
}

TEST_F(MasterFiles_frmTest, AnEmptyFileFieldIsToldAndEscapeCloses)
{
    ModalAnswers answers;
    QString text;
    answerAlert(answers, &text);
    press(Qt::Key_F5);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"ファイルを入力してください。"_qs);
    EXPECT_EQ(focused(), window.FilePath);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
