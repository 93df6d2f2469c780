#pragma once

#include <QString>

class Message_frm;
class QWidget;
struct OperatingSettings;

// The small windows through which every screen talks to the operator. Each is scaled by the
// screen scale (ScaleForm) before it shows; the scale comes from the operating settings or is
// given as a number (1 when omitted). The modal ones run QDialog::exec and return when the
// operator has answered; the window that was active before is then active again, with the
// focus on the field it had (ExecReturningFocus).
//
// Driving them from a test: post the keys before the call, they run once the window is up:
//
//     QTimer::singleShot(0, [] {
//         auto *w = qobject_cast<Confirm_frm *>(QApplication::activeModalWidget());
//         QTest::keyClick(w, Qt::Key_Down);
//         QTest::keyClick(w, Qt::Key_Return);
//     });
//     EXPECT_FALSE(AskYesNo(u"削除しますか？"_qs, u"はい"_qs, u"いいえ"_qs, 1.0));
//
// Keys may be sent to the window itself or to its controls (Request_frm::ebox,
// Confirm_frm::Option[i], Alert_frm::OK); each window handles its keys wherever the focus is.

// Shows the message window with the text, without blocking, and paints it at once (for use
// around long work). There is one message window; a second call changes its text.
void ShowMessage(const QString &text, const OperatingSettings &settings);
void ShowMessage(const QString &text, double scale = 1.0);
// Hides the message window (nothing happens when none is shown).
void HideMessage();
// The message window, or nullptr before the first ShowMessage.
Message_frm *MessageWindow();

// Shows the alert window with the text and waits until "OK" (Return, Esc) closes it. The
// window is sized to the text and breaks it at words.
void ShowAlert(const QString &text, const OperatingSettings &settings, QWidget *parent = nullptr);
void ShowAlert(const QString &text, double scale = 1.0, QWidget *parent = nullptr);

// How a run or a save ended (a batch, a backup, a renumbering, a file written), told in the
// same window: Done shows the information icon, for a run that did all it was asked;
// LeftOut the warning icon, for a run that went through but left out something the text
// names. A run that failed is told with ShowAlert.
enum class RunEnd { Done, LeftOut };
void ShowRunEnd(const QString &text, RunEnd end, const OperatingSettings &settings, QWidget *parent = nullptr);
void ShowRunEnd(const QString &text, RunEnd end, double scale, QWidget *parent = nullptr);

// Asks for a text: the prompt, a box holding the default text wholly selected; Return or Tab
// closes the window. Returns the box's text (also when closed with Esc or the close box).
QString AskText(const QString &prompt, const QString &defaultText, const OperatingSettings &settings,
                QWidget *parent = nullptr);
QString AskText(const QString &prompt, const QString &defaultText, double scale = 1.0, QWidget *parent = nullptr);
// The same with the typed characters hidden (passwords); the box starts empty.
QString AskSecret(const QString &prompt, const OperatingSettings &settings, QWidget *parent = nullptr);
QString AskSecret(const QString &prompt, double scale = 1.0, QWidget *parent = nullptr);

// Which answer of AskYesNo is selected when the window opens. A question whose yes takes
// records with it (a customer's slips, a month's payments) opens on the no answer, so that a
// Return typed ahead does not delete.
enum class Preselect { Yes, No };

// Asks a question with two answers ("はい", "いいえ"). The first is selected when the window
// opens unless `preselect` says No; Up and Down move, Return confirms. True when the first
// answer was confirmed; Esc and the close box answer false. The window is as wide as the
// question needs (within the screen).
bool AskYesNo(const QString &question, const QString &yes, const QString &no, const OperatingSettings &settings,
              QWidget *parent = nullptr, Preselect preselect = Preselect::Yes);
bool AskYesNo(const QString &question, const QString &yes, const QString &no, double scale = 1.0,
              QWidget *parent = nullptr, Preselect preselect = Preselect::Yes);
