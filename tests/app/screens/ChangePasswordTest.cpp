/*
 * Tests ChangePassword against a temporary store whose password is first set to "old". Each modal
 * window the change opens is answered in turn by a handler queued on ModalAnswers. The two masked
 * prompts are answered through enter, then the confirmation or the alert. The tests check the
 * return value, that every queued answer was used, and what the password row with code 123 of
 * zSysFunc holds afterwards.
 */
#include "app/LoginPassword.h"
#include "app/screens/ChangePassword.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/Request_frm.h"
#include "framework/screens/ScreenServices.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

class ChangePasswordTest : public ::testing::Test
{
protected:
    // Each test starts from the stored password "old", so a change shows as "old" no longer
    // verifying.
    void SetUp() override { LoginPassword::store(store.db(), u"old"_qs); }

    QString stored() { return store.db().scalar(u"SELECT contents FROM zSysFunc WHERE Code = 123"_qs).toString(); }

    // Types the text into the masked prompt and keeps what the prompt showed.
    void enter(ModalAnswers &answers, const QString &text)
    {
        answers.then([this, text](QWidget *w) {
            auto *prompt = qobject_cast<Request_frm *>(w);
            ASSERT_NE(prompt, nullptr);
            // Each prompt must mask its entry and start empty.
            EXPECT_EQ(prompt->ebox->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(prompt->ebox->text().isEmpty()); // the old password is not offered
            prompts << prompt->Message->text();
            type(text, prompt->ebox);
            // displayText is what the masked box shows; it is kept to prove the typed text never
            // appears on screen.
            shown << prompt->ebox->displayText();
            press(Qt::Key_Return, Qt::NoModifier, prompt->ebox);
        });
    }

    TempStore store;
    // Declared after store, so store.ctx already exists when services is built from it.
    ScreenServices services{store.ctx};
    QStringList prompts;
    QStringList shown;
};

TEST_F(ChangePasswordTest, matchingEntriesStoreAHashOnYes)
{
    ModalAnswers answers;
    enter(answers, u"あたらしい1"_qs);
    enter(answers, u"あたらしい1"_qs);
    QString question;
    answers.then([&](QWidget *w) {
        auto *confirm = qobject_cast<Confirm_frm *>(w);
        ASSERT_NE(confirm, nullptr);
        question = confirm->Frame->title();
        EXPECT_EQ(confirm->Option[0]->text(), u"はい"_qs);
        EXPECT_EQ(confirm->Option[1]->text(), u"いいえ"_qs);
        // Return takes the option the question opens on; the test expects ChangePassword to return
        // true from it.
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    EXPECT_TRUE(ChangePassword(services));
    EXPECT_TRUE(answers.allUsed());

    EXPECT_EQ(question, u"パスワードを更新します。"_qs);
    // Two prompts appear: one for the new password and one for its repetition.
    EXPECT_EQ(prompts.size(), 2);
    for (const QString &text : shown)
        EXPECT_FALSE(text.contains(u"あたらしい"_qs));
    const QString now = stored();
    EXPECT_TRUE(LoginPassword::isHash(now));
    EXPECT_FALSE(now.contains(u"あたらしい"_qs));
    EXPECT_EQ(LoginPassword::verify(now, u"あたらしい1"_qs), LoginPassword::Check::Right);
    // The new hash no longer accepts the old password.
    EXPECT_EQ(LoginPassword::verify(now, u"old"_qs), LoginPassword::Check::Wrong);
}

TEST_F(ChangePasswordTest, aMismatchIsRefusedAndNothingStored)
{
    const QString before = stored();
    ModalAnswers answers;
    enter(answers, u"abc123"_qs);
    // The second entry differs in its last character, so the mismatch alert comes instead of the
    // question.
    enter(answers, u"abc124"_qs);
    QString alert;
    answerAlert(answers, &alert);
    EXPECT_FALSE(ChangePassword(services));
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(alert, u"パスワードが一致しません。\nパスワードは更新しませんでした。"_qs);
    EXPECT_EQ(stored(), before);
}

TEST_F(ChangePasswordTest, noOrAnEmptyEntryLeavesTheOldPassword)
{
    const QString before = stored();
    {
        ModalAnswers answers;
        enter(answers, u"neu"_qs);
        enter(answers, u"neu"_qs);
        answers.then([](QWidget *w) {
            // Down moves to "いいえ" before Return answers the question.
            press(Qt::Key_Down, Qt::NoModifier, w);
            press(Qt::Key_Return, Qt::NoModifier, w);
        });
        EXPECT_FALSE(ChangePassword(services));
        EXPECT_TRUE(answers.allUsed());
    }
    {
        ModalAnswers answers;
        // Only one answer is queued, so the change must stop at the first prompt once Escape is
        // pressed.
        answers.then([](QWidget *w) { press(Qt::Key_Escape, Qt::NoModifier, w); });
        EXPECT_FALSE(ChangePassword(services));
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(LoginPassword::verify(stored(), u"old"_qs), LoginPassword::Check::Right);
}

TEST_F(ChangePasswordTest, aStoreWithoutThePasswordRowGetsIt)
{
    // Without the row, the change must create it rather than update an existing one.
    store.db().execute(u"DELETE FROM zSysFunc WHERE Code = 123"_qs);
    ModalAnswers answers;
    enter(answers, u"pw"_qs);
    enter(answers, u"pw"_qs);
    answers.then([](QWidget *w) { press(Qt::Key_Return, Qt::NoModifier, w); });
    EXPECT_TRUE(ChangePassword(services));
    EXPECT_EQ(LoginPassword::verify(stored(), u"pw"_qs), LoginPassword::Check::Right);
}

} // namespace
