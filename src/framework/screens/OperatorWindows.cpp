/*
 * Implements the operator windows: one shared, non-modal message window, and modal alert, prompt
 * and yes/no windows built on the stack for each call. Each modal window follows the same order.
 * It is scaled, given its text (which may resize it) and centred, then run through
 * ExecReturningFocus. Its answer is read before it is destroyed. The overloads taking
 * OperatingSettings only pass on ScreenScale.
 */
#include "framework/screens/OperatorWindows.h"

#include "framework/OperatingSettings.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/Message_frm.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/Request_frm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

// The one message window of the program (created on first use, kept for later messages).
QPointer<Message_frm> &messageWindow()
{
    // A QPointer, so that if the window is deleted elsewhere, the next ShowMessage builds a new
    // one instead of using a dangling pointer.
    static QPointer<Message_frm> window;
    return window;
}

QString askText(const QString &prompt, const QString &defaultText, bool masked, double scale, QWidget *parent)
{
    Request_frm window(parent);
    // Scaling comes before setMessage because the fit measures with the window's current fonts;
    // centring comes after, once the size is final.
    ScaleForm(&window, scale);
    window.setMessage(prompt);
    CenterForm(&window);
    window.setMasked(masked);
    // The box is filled and selected before exec, so typing replaces the default; its text is read
    // after exec, however the window closed.
    window.ebox->setText(defaultText);
    window.ebox->selectAll();
    window.ebox->setFocus();
    ExecReturningFocus(window);
    return window.ebox->text();
}

void showAlert(const QString &text, QStyle::StandardPixmap icon, double scale, QWidget *parent)
{
    Alert_frm window(parent);
    window.setIcon(icon);
    ScaleForm(&window, scale);
    window.setMessage(text);
    CenterForm(&window);
    ExecReturningFocus(window);
}

} // namespace

void ShowMessage(const QString &text, const OperatingSettings &settings)
{
    ShowMessage(text, settings.ScreenScale);
}

void ShowMessage(const QString &text, double scale)
{
    QPointer<Message_frm> &window = messageWindow();
    if (!window)
        window = new Message_frm;
    ScaleForm(window, scale); // once: later calls find the mark in the title
    window->setMessage(text);
    CenterForm(window);
    window->show();
    window->raise();
    // Paint now: the caller is about to keep the event loop busy with its work.
    window->repaint();
    // Paint and show events run here, while keys and clicks stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideMessage()
{
    // The QPointer tests false when no window was ever created or it was deleted, and then nothing
    // is hidden.
    if (QPointer<Message_frm> &window = messageWindow())
        window->hide();
}

Message_frm *MessageWindow()
{
    return messageWindow();
}

void ShowAlert(const QString &text, const OperatingSettings &settings, QWidget *parent)
{
    ShowAlert(text, settings.ScreenScale, parent);
}

void ShowAlert(const QString &text, double scale, QWidget *parent)
{
    showAlert(text, QStyle::SP_MessageBoxWarning, scale, parent);
}

void ShowRunEnd(const QString &text, RunEnd end, const OperatingSettings &settings, QWidget *parent)
{
    ShowRunEnd(text, end, settings.ScreenScale, parent);
}

void ShowRunEnd(const QString &text, RunEnd end, double scale, QWidget *parent)
{
    // Only Done gets the information icon; LeftOut shares the warning icon with ShowAlert.
    showAlert(text, end == RunEnd::Done ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning, scale,
              parent);
}

QString AskText(const QString &prompt, const QString &defaultText, const OperatingSettings &settings, QWidget *parent)
{
    return askText(prompt, defaultText, false, settings.ScreenScale, parent);
}

QString AskText(const QString &prompt, const QString &defaultText, double scale, QWidget *parent)
{
    return askText(prompt, defaultText, false, scale, parent);
}

QString AskSecret(const QString &prompt, const OperatingSettings &settings, QWidget *parent)
{
    return askText(prompt, QString(), true, settings.ScreenScale, parent);
}

QString AskSecret(const QString &prompt, double scale, QWidget *parent)
{
    return askText(prompt, QString(), true, scale, parent);
}

bool AskYesNo(const QString &question, const QString &yes, const QString &no, const OperatingSettings &settings,
              QWidget *parent, Preselect preselect)
{
    return AskYesNo(question, yes, no, settings.ScreenScale, parent, preselect);
}

bool AskYesNo(const QString &question, const QString &yes, const QString &no, double scale, QWidget *parent,
              Preselect preselect)
{
    Confirm_frm window(parent);
    ScaleForm(&window, scale);
    // The last argument is true only for Preselect::No, which opens the window on the second
    // answer.
    window.setQuestion(question, yes, no, preselect == Preselect::No);
    CenterForm(&window);
    ExecReturningFocus(window);
    return window.answer();
}
