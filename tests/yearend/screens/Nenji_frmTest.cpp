/*
 * Tests the year-end screen Nenji_frm by driving it with simulated keys against a temporary store.
 * The fixture seeds one Tto row for fiscal year 2010 with closing day 20, counts calls to
 * endProgram and shows the window. Each run test walks focus to the button with toTheButton,
 * queues one ModalAnswers step per dialog in the order the dialogs appear, then presses Return. It
 * then checks that every step was used, the captured texts and icons, where focus went, and
 * whether the 2011 folder or the year marker changed.
 */
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/ScreenServices.h"
#include "store/YearStore.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"
#include "yearend/screens/Nenji_frm.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

class Nenji_frmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Year 2010 with closing day 20 are the values the expected messages name; no slip or
        // payment exists for 2010 unless a test adds one.
        store.db().execute(u"INSERT INTO Tto (TorCode, NouCode, EigCode, Sime, Zan, Nendo) VALUES (1, 0, 1, 20, 0, 2010)"_qs);
        // The end of the program only bumps a counter, so a test can see that it was asked for
        // while the process goes on.
        window.endProgram = [this] { ++ended; };
        showActive(&window);
    }

    // A year-end update is judged made by a folder named for the following year, 2010 + 1 = 2011,
    // under the data dir.
    bool newYearMade() const { return QFileInfo::exists(store.dataDir() + u"/2011"_qs); }

    // Types the closing day and walks on to the button.
    void toTheButton(const QString &closingDay)
    {
        // Return from the year box skips the read-only next-year box and lands on the closing day,
        // as the first test checks.
        press(Qt::Key_Return);
        type(closingDay);
        press(Qt::Key_Return);
        // The second Return moves from the tick to the button; the assert fails the test if the
        // key path ever ends elsewhere.
        press(Qt::Key_Return);
        ASSERT_EQ(focused(), window.Command);
    }

    // Adds a step that keeps the question and which answer was selected, then answers it.
    static void answerQuestion(ModalAnswers &answers, QString *question, bool *noSelected, bool yes)
    {
        // The step runs on the next modal widget shown; the pointers are captured by value and
        // must outlive the dialog.
        answers.then([=](QWidget *w) {
            auto *confirm = qobject_cast<Confirm_frm *>(w);
            ASSERT_NE(confirm, nullptr) << w->metaObject()->className();
            *question = confirm->Frame->title();
            *noSelected = confirm->Option[1]->isChecked();
            // Up picks the first option ("はい") and Down the second, whichever was preselected;
            // Return then confirms.
            press(yes ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier, w);
            press(Qt::Key_Return, Qt::NoModifier, w);
        });
    }

    // Members are built in declaration order, so the store must come before the services built
    // from its ctx and the window built from those.
    TempStore store;
    ScreenServices services{store.ctx};
    Nenji_frm window{services};
    int ended = 0;
};

} // namespace

TEST_F(Nenji_frmTest, OpensOnTheFiscalYearAndWalksItsBoxesByKeys)
{
    EXPECT_EQ(window.windowTitle(), u"年次更新"_qs);
    EXPECT_EQ(window.ebox[0]->text(), u"2010"_qs);
    EXPECT_EQ(window.ebox[1]->text(), u"2011"_qs);
    EXPECT_TRUE(window.ebox[1]->isReadOnly());
    EXPECT_TRUE(window.ebox[2]->text().isEmpty());
    EXPECT_TRUE(window.Check->isChecked());
    EXPECT_EQ(window.Check->text(), u"実行後に新年度でスタート"_qs);
    EXPECT_EQ(window.Command->text(), u"年次更新実行"_qs);
    EXPECT_TRUE(window.Caution->text().startsWith(u"年次更新での注意！！\n\n各締め日では"_qs));
    EXPECT_TRUE(window.Caution->text().contains(u"運用されます。新年度にチェックを入れるのは、\n"_qs));

    EXPECT_EQ(focused(), window.ebox[0]);
    // Changing the year recomputes the read-only box as year + 1: 2009 gives 2010.
    retype(u"2009"_qs);
    EXPECT_EQ(window.ebox[1]->text(), u"2010"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), window.ebox[2]);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), window.ebox[0]);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), window.ebox[2]);
    // The tick is reached by keys: Tab, Return or Down from the closing day.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), window.Check);
    // Unlike Space, which toggles, 0 always unticks and 1 always ticks, so a second 0 leaves the
    // tick off.
    press(Qt::Key_0);
    EXPECT_FALSE(window.Check->isChecked());
    press(Qt::Key_0);
    EXPECT_FALSE(window.Check->isChecked());
    press(Qt::Key_1);
    EXPECT_TRUE(window.Check->isChecked());
    press(Qt::Key_Space);
    EXPECT_FALSE(window.Check->isChecked());
    press(Qt::Key_Space);
    EXPECT_TRUE(window.Check->isChecked());
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), window.Command);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), window.Check);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), window.ebox[2]);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), window.Check);
    // Escape closes the screen without running anything.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(newYearMade());
}

TEST_F(Nenji_frmTest, RefusedClosingDayGoesBackToItsBox)
{
    // 32 is past any month's end and is refused, while 31 is accepted in a later test.
    toTheButton(u"32"_qs);
    QString text;
    ModalAnswers answers;
    answerAlert(answers, &text);
    // Return on the button starts the run; each modal dialog it opens takes the next queued step.
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"締め日が不適切です。"_qs);
    EXPECT_EQ(focused(), window.ebox[2]);
    EXPECT_FALSE(newYearMade());
    EXPECT_EQ(ended, 0);
}

// The run asks first, naming the closing day and the start, with "いいえ" selected; what speaks
// against the start (here: 2010 has no slip) is told before the question.
TEST_F(Nenji_frmTest, RunAsksFirstTellsTheEndAndEndsTheProgram)
{
    toTheButton(u"20"_qs);
    QString doubt, question, done, ending;
    bool noSelected = false;
    // Both icons start at SP_CustomBase, so an icon that was never recorded cannot match the
    // information icon.
    QStyle::StandardPixmap doneIcon = QStyle::SP_CustomBase, endingIcon = QStyle::SP_CustomBase;
    ModalAnswers answers;
    answerAlert(answers, &doubt);
    answerQuestion(answers, &question, &noSelected, true);
    answerAlert(answers, &done, &doneIcon);
    answerAlert(answers, &ending, &endingIcon);
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(doubt, u"2010年度には伝票も入金もありません（2010年度は始まったばかりではありませんか）。"_qs);
    EXPECT_EQ(question, u"それでも、2010年度の締日 20日 を年次更新し、2011年度でスタートしますか？"_qs);
    EXPECT_TRUE(noSelected);
    EXPECT_EQ(done, u"年次更新は終了しました。"_qs);
    EXPECT_EQ(ending, u"ロンドを一旦終了します。"_qs);
    // A run that went as it should: the information icon, not the warning.
    EXPECT_EQ(doneIcon, QStyle::SP_MessageBoxInformation);
    EXPECT_EQ(endingIcon, QStyle::SP_MessageBoxInformation);
    EXPECT_EQ(ended, 1);
    // With the tick on, the year marker moves to the new year.
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2011);
}

// A Return typed ahead answers "いいえ": nothing runs. Without the tick, the question says the
// new year does not start and "はい" is selected.
TEST_F(Nenji_frmTest, ReturnTypedAheadDoesNotStartTheNewYear)
{
    // A 2010 slip removes the no-slip alert, so the question is the first dialog.
    BillingRows::addSlip(store.db(), 1, 1, QDate(2010, 6, 1));
    toTheButton(u"20"_qs);
    QString question;
    bool noSelected = false;
    {
        ModalAnswers answers;
        answerQuestion(answers, &question, &noSelected, false);
        press(Qt::Key_Return);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(question, u"2010年度の締日 20日 を年次更新し、2011年度でスタートしますか？"_qs);
    EXPECT_TRUE(noSelected);
    EXPECT_FALSE(newYearMade());
    EXPECT_EQ(focused(), window.ebox[2]);

    press(Qt::Key_Return);
    // 0 unticks, so the next run updates the year without starting it.
    press(Qt::Key_0);
    press(Qt::Key_Return);
    QString done, ending;
    ModalAnswers answers;
    answerQuestion(answers, &question, &noSelected, true);
    answerAlert(answers, &done);
    answerAlert(answers, &ending);
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(question, u"2010年度の締日 20日 を年次更新しますか？（新年度ではスタートしません）"_qs);
    EXPECT_FALSE(noSelected);
    EXPECT_TRUE(newYearMade());
    // The 2011 folder exists while the marker stays at 2010: the year was updated but not started.
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2010);
}

// The new year once started, the same start is refused before any question.
TEST_F(Nenji_frmTest, AStartedNewYearIsNotStartedAgain)
{
    WriteYearMarker(store.dataDir(), 2011);
    toTheButton(u"31"_qs);
    QString text;
    ModalAnswers answers;
    answerAlert(answers, &text);
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(text.startsWith(u"2011年度はもう始まっています"_qs)) << text.toStdString();
    // After this refusal, focus returns to the year box, not to the closing day.
    EXPECT_EQ(focused(), window.ebox[0]);
    EXPECT_FALSE(newYearMade());
}

TEST_F(Nenji_frmTest, FailedRunSaysSoAndStays)
{
    // Any update of Tto now aborts with 'disk gone', and the screen puts that text after its own
    // failure line.
    store.db().execute(u"CREATE TRIGGER fail AFTER UPDATE ON Tto BEGIN SELECT RAISE(ABORT, 'disk gone'); END"_qs);
    // With the tick off, the queue holds only the question and one alert, though 2010 has no slip
    // here.
    window.Check->setChecked(false);
    toTheButton(u"20"_qs);
    QString question, text;
    bool noSelected = false;
    ModalAnswers answers;
    answerQuestion(answers, &question, &noSelected, true);
    answerAlert(answers, &text);
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(text.startsWith(u"年次更新できませんでした。新年度のデータは元のままです。\ndisk gone"_qs))
        << text.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ended, 0);
    // The failed run leaves no 2011 folder behind.
    EXPECT_FALSE(newYearMade());
}

TEST_F(Nenji_frmTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("RONDO_SHOTS");
    // The screenshot is taken only when RONDO_SHOTS names a folder.
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDO_SHOTS not set";
    press(Qt::Key_Return);
    type(u"20"_qs);
    press(Qt::Key_Return); // the cursor on the tick, as the guide shows it
    // mkpath also creates any missing parent folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(u"Nenji_frm.png"_qs)));
}
