/*
 * Checks the modal operator windows. AskYesNo, AskText, AskSecret, ShowAlert and ShowRunEnd each
 * run a dialog until a key or click ends it, then return the answer. Each test queues its key
 * presses with whenShown before making the blocking call. Further tests cover how alert text is
 * sized, scaling by the settings, and the keyboard going back to the field that had it.
 * ShowMessage instead keeps one non-modal window that later calls reuse.
 */
#include "framework/OperatingSettings.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/Message_frm.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/Request_frm.h"
#include "print/ReportFonts.h"
#include "support/ScreenKeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `drive` on the modal window once it is up. If the window is still open afterwards
// (a key that should have closed it did not), it is closed so the test fails instead of hanging.
template <typename Window>
void whenShown(std::function<void(Window *)> drive, bool *closedByKeys = nullptr)
{
    // A zero-delay timer fires only once the dialog's own event loop is running, so the active
    // modal widget is the window under test.
    QTimer::singleShot(0, [drive, closedByKeys] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        // A failed ASSERT returns from this lambda only, leaving the dialog open for the reject
        // below.
        ASSERT_NE(w, nullptr);
        drive(w);
        // Visibility is read before the fallback reject, so it tells whether the keys alone closed
        // the window.
        if (closedByKeys)
            *closedByKeys = !w->isVisible();
        if (w->isVisible())
            w->reject();
    });
}

TEST(OperatorWindows, askYesNoDownAndReturnAnswersNo)
{
    QString title, frame, hint, yes, no;
    bool closed = false;
    whenShown<Confirm_frm>([&](Confirm_frm *w) {
        title = w->windowTitle();
        frame = w->Frame->title();
        hint = w->Hint->text();
        yes = w->Option[0]->text();
        no = w->Option[1]->text();
        // The window opens with the first option checked.
        EXPECT_TRUE(w->Option[0]->isChecked());
        QTest::keyClick(w->Option[0], Qt::Key_Down);
        EXPECT_TRUE(w->Option[1]->isChecked());
        QTest::keyClick(w->Option[1], Qt::Key_Return);
    }, &closed);
    // The second option was chosen, so the answer is false.
    EXPECT_FALSE(AskYesNo(u"削除しますか？"_qs, u"はい"_qs, u"いいえ"_qs));
    EXPECT_TRUE(closed);
    // The caption carries a leading space.
    EXPECT_EQ(title, u" 選択"_qs);
    EXPECT_EQ(frame, u"削除しますか？"_qs);
    EXPECT_EQ(hint, u"↑、↓、リターンキーで決定します。"_qs);
    EXPECT_EQ(yes, u"はい"_qs);
    EXPECT_EQ(no, u"いいえ"_qs);
}

TEST(OperatorWindows, askYesNoAnswers)
{
    // Each case lists the keys typed into the window, the answer AskYesNo should give and which
    // option starts checked, Yes unless set.
    const struct { std::vector<int> keys; bool answer; Preselect preselect = Preselect::Yes; } cases[] = {
        {{Qt::Key_Return}, true},
        {{Qt::Key_Enter}, true},
        {{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, true},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, false},  // no wrapping
        {{Qt::Key_Up, Qt::Key_Return}, true},
        {{Qt::Key_Down, Qt::Key_Tab}, false},                   // Tab acts as Return
        {{Qt::Key_Escape}, false},
        // A question that deletes opens on "いいえ": a Return typed ahead keeps the data.
        {{Qt::Key_Return}, false, Preselect::No},
        {{Qt::Key_Up, Qt::Key_Return}, true, Preselect::No},
        {{Qt::Key_Down, Qt::Key_Return}, false, Preselect::No},
    };
    for (const auto &c : cases) {
        bool noSelected = false;
        whenShown<Confirm_frm>([&](Confirm_frm *w) {
            noSelected = w->Option[1]->isChecked();
            for (int key : c.keys)
                QTest::keyClick(w, Qt::Key(key));
        });
        // The 1.0 and nullptr fill the parameters ahead of the preselect; a failure names its case
        // by the number of keys.
        EXPECT_EQ(AskYesNo(u"終了しますか？"_qs, u"はい"_qs, u"いいえ"_qs, 1.0, nullptr, c.preselect), c.answer)
            << c.keys.size();
        // The second option starts checked only for Preselect::No.
        EXPECT_EQ(noSelected, c.preselect == Preselect::No);
    }
}

TEST(OperatorWindows, aLongQuestionWidensTheWindowToShowItWhole)
{
    InstallReportFontSubstitutes();
    const QString question = u"この得意先に売上がありますが、削除しますか？"_qs;
    int frameWidth = 0, titleWidth = 0;
    QRect window, area;
    whenShown<Confirm_frm>([&](Confirm_frm *w) {
        frameWidth = w->Frame->width();
        titleWidth = QFontMetrics(w->Frame->font()).horizontalAdvance(w->Frame->title());
        window = w->frameGeometry();
        area = w->screen()->availableGeometry();
        QTest::keyClick(w, Qt::Key_Return);
    });
    // The question's title must be narrower than its frame, and the whole window must lie on the
    // screen.
    AskYesNo(question, u"はい"_qs, u"いいえ"_qs, 1.0, nullptr, Preselect::No);
    EXPECT_LT(titleWidth, frameWidth);
    EXPECT_TRUE(area.contains(window));
}

TEST(OperatorWindows, askTextReturnsTheTypedText)
{
    bool closed = false;
    QString label;
    whenShown<Request_frm>([&](Request_frm *w) {
        label = w->Message->text();
        // The default text comes selected.
        EXPECT_EQ(w->ebox->selectedText(), u"既定"_qs);
        ScreenKeys::type(u"山田"_qs, w->ebox); // replaces the selected default
        // keyClicks types after the text that replaced the default, giving 山田12.
        QTest::keyClicks(w->ebox, u"12"_qs);
        QTest::keyClick(w->ebox, Qt::Key_Return);
    }, &closed);
    EXPECT_EQ(AskText(u"名前を入力してください。"_qs, u"既定"_qs), u"山田12"_qs);
    EXPECT_TRUE(closed);
    EXPECT_EQ(label, u"名前を入力してください。"_qs);
}

TEST(OperatorWindows, askTextClosesOnTab)
{
    bool closed = false;
    whenShown<Request_frm>([&](Request_frm *w) {
        // End drops the selection, so 9 is added after the default 4.
        QTest::keyClick(w->ebox, Qt::Key_End);
        QTest::keyClicks(w->ebox, u"9"_qs);
        QTest::keyClick(w->ebox, Qt::Key_Tab);
    }, &closed);
    EXPECT_EQ(AskText(u"月"_qs, u"4"_qs), u"49"_qs);
    EXPECT_TRUE(closed);
}

TEST(OperatorWindows, askSecretHidesTheTypedCharacters)
{
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    whenShown<Request_frm>([&](Request_frm *w) {
        // The echo mode is read while the window is up.
        mode = w->ebox->echoMode();
        QTest::keyClicks(w->ebox, u"s3cret"_qs);
        QTest::keyClick(w->ebox, Qt::Key_Return);
    });
    EXPECT_EQ(AskSecret(u"パスワードを入力してください。"_qs), u"s3cret"_qs);
    EXPECT_EQ(mode, QLineEdit::Password);
}

TEST(OperatorWindows, alertClosesWithOk)
{
    bool closed = false;
    QString text, caption, button;
    whenShown<Alert_frm>([&](Alert_frm *w) {
        text = w->Message->text();
        caption = w->windowTitle();
        button = w->OK->text();
        QTest::mouseClick(w->OK, Qt::LeftButton);
    }, &closed);
    ShowAlert(u"パスワードが異なります。"_qs);
    EXPECT_TRUE(closed);
    EXPECT_EQ(text, u"パスワードが異なります。"_qs);
    // Alerts carry the leading-space caption too.
    EXPECT_EQ(caption, u" Tessel"_qs);
    EXPECT_EQ(button, u"OK"_qs);
}

TEST(OperatorWindows, alertClosesWithReturn)
{
    bool closed = false;
    whenShown<Alert_frm>([&](Alert_frm *w) { QTest::keyClick(w, Qt::Key_Return); }, &closed);
    ShowAlert(u"保存しました。"_qs);
    EXPECT_TRUE(closed);
}

// Measured with the IPA fonts the program draws with: every line of the alert fits its label,
// lines break after "、" and "。" (never inside a word such as "ください"), and the label and
// the window are as large as the text needs while the window stays on the screen.
TEST(OperatorWindows, alertIsSizedToItsTextAndBreaksAtWords)
{
    InstallReportFontSubstitutes();
    // The long text forces several lines, and joining them must give the text back, so line breaks
    // only add newlines.
    const QString text = u"この商品は戸配先の契約で使用中のため、削除できません。先に戸配設定で契約の明細を別の商品に替えるか、"
                         u"明細を削除してから、もう一度削除してください。"_qs;
    QStringList lines;
    int labelWidth = 0, labelHeight = 0, needed = 0, okTop = 0, labelBottom = 0;
    QFontMetrics metrics{QFont()};
    QRect window, area;
    whenShown<Alert_frm>([&](Alert_frm *w) {
        lines = w->Message->text().split(u'\n');
        metrics = QFontMetrics(w->Message->font());
        labelWidth = w->Message->contentsRect().width();
        labelHeight = w->Message->height();
        // heightForWidth at the label's width is the height the wrapped text needs.
        needed = w->Message->heightForWidth(w->Message->width());
        okTop = w->OK->y();
        labelBottom = w->Message->geometry().bottom();
        window = w->frameGeometry();
        area = w->screen()->availableGeometry();
        QTest::keyClick(w, Qt::Key_Return);
    });
    ShowAlert(text);
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()), text);
    for (const QString &line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), labelWidth) << line.toStdString();
        EXPECT_TRUE(line.endsWith(u'、') || line.endsWith(u'。')) << line.toStdString();
    }
    EXPECT_GE(labelHeight, needed);
    EXPECT_GT(okTop, labelBottom);
    EXPECT_TRUE(area.contains(window));
}

// How a run ended: the information icon when it did all it was asked, the warning icon when
// it left something out; a plain alert keeps the warning icon.
TEST(OperatorWindows, theEndOfARunShowsWhetherSomethingWasLeftOut)
{
    const struct
    {
        std::function<void()> show;
        QStyle::StandardPixmap icon;
    } cases[] = {
        {[] { ShowRunEnd(u"伝票作成が終了しました。"_qs, RunEnd::Done, OperatingSettings{}); },
         QStyle::SP_MessageBoxInformation},
        {[] { ShowRunEnd(u"明細 2 件は作成していません。"_qs, RunEnd::LeftOut, OperatingSettings{}); },
         QStyle::SP_MessageBoxWarning},
        {[] { ShowAlert(u"締め日が不適切です。"_qs); }, QStyle::SP_MessageBoxWarning},
    };
    for (const auto &c : cases) {
        // SP_CustomBase marks that the window was never seen.
        QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
        whenShown<Alert_frm>([&](Alert_frm *w) {
            icon = ScreenKeys::alertIcon(w);
            QTest::keyClick(w, Qt::Key_Return);
        });
        c.show();
        EXPECT_EQ(icon, c.icon);
    }
}

// After a box closes, the window that was active gets the keys back on the field it had:
// nothing else (no window manager under the offscreen platform) would hand them back.
TEST(OperatorWindows, theKeyboardGoesBackToTheFieldAfterABox)
{
    QWidget screen;
    auto *first = new QLineEdit(&screen);
    auto *second = new QLineEdit(&screen);
    second->move(0, 40);
    // The screen must be active, with the second field focused, before any box opens.
    ScreenKeys::showActive(&screen);
    second->setFocus();
    whenShown<Alert_frm>([](Alert_frm *w) { QTest::keyClick(w, Qt::Key_Return); });
    ShowAlert(u"保存しました。"_qs);
    // After the alert closes, both the active window and the focused field must be back.
    EXPECT_EQ(QApplication::activeWindow(), &screen);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Escape closing the question must restore them the same way.
    whenShown<Confirm_frm>([](Confirm_frm *w) { QTest::keyClick(w, Qt::Key_Escape); });
    AskYesNo(u"終了しますか？"_qs, u"はい"_qs, u"いいえ"_qs);
    EXPECT_EQ(QApplication::activeWindow(), &screen);
    EXPECT_EQ(QApplication::focusWidget(), second);
    (void)first;
}

TEST(OperatorWindows, longAlertTextGrowsTheWindow)
{
    // These windows are set up but not shown, so setMessage alone must size them.
    Alert_frm short_, long_;
    short_.setMessage(u"短い"_qs);
    long_.setMessage(u"保存できませんでした。\n"_qs + QString(120, u'長') + u" database is locked"_qs);
    EXPECT_GT(long_.height(), short_.height());
    // The OK button sits at or below the message's bottom.
    EXPECT_GE(long_.OK->y(), long_.Message->geometry().bottom());
}

TEST(OperatorWindows, windowsAreScaledByTheSettings)
{
    OperatingSettings settings;
    settings.ScreenScale = 1.5;
    int width = 0;
    whenShown<Confirm_frm>([&](Confirm_frm *w) {
        width = w->width();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_TRUE(AskYesNo(u"実行しますか？"_qs, u"はい"_qs, u"いいえ"_qs, settings));
    // The expected width is 8235 twips, the window's width at the 1.5 scale, converted with
    // twipsToPx.
    EXPECT_EQ(width, twipsToPx(8235));
}

TEST(OperatorWindows, messageWindowShowsWithoutBlocking)
{
    // The message window opens without a loop of its own, so the call returns at once.
    ShowMessage(u"処理中です。"_qs, 1.2);
    Message_frm *w = MessageWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->Message->text(), u"処理中です。"_qs);
    EXPECT_EQ(w->windowTitle(), u" Tessel"_qs);
    EXPECT_DOUBLE_EQ(w->Message->font().pointSizeF(), 12 * 1.2);
    ShowMessage(u"もう少しです。"_qs, 1.2);
    // A second call reuses the same window and changes only its text.
    EXPECT_EQ(MessageWindow(), w);
    EXPECT_DOUBLE_EQ(w->Message->font().pointSizeF(), 12 * 1.2); // scaled once
    EXPECT_EQ(w->Message->text(), u"もう少しです。"_qs);
    // HideMessage hides the window but leaves it in place, so the pointer is still used to check
    // it.
    HideMessage();
    EXPECT_FALSE(w->isVisible());
}

} // namespace
