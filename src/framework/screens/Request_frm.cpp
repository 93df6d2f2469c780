/*
 * Builds the modal text prompt and closes it on Return wherever the key arrives. The dialog
 * filters its own key presses and those of ebox and maps each through OperatorKey. It accepts on
 * Return without Alt; every other key goes on to QDialog's filter.
 */
#include "framework/screens/Request_frm.h"

#include "framework/Keys.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindowParts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace OperatorWindowParts;

Request_frm::Request_frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Request_frm"));
    setWindowTitle(QStringLiteral("Tessel"));
    setModal(true);
    placeTwips(this, 0, 0, 5490, 2235);
    setFixedSize(size());
    Icon = makeIcon(this, QStyle::SP_MessageBoxQuestion);
    Message = makeLabel(this, QStringLiteral("Message"), 12, Qt::AlignLeft | Qt::AlignVCenter);
    placeTwips(Message, 960, 240, 4290, 855);
    ebox = new QLineEdit(this);
    ebox->setObjectName(QStringLiteral("ebox"));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(11.25);
    ebox->setFont(font);
    placeTwips(ebox, 960, 1290, 4290, 390);
    // Filtering the box too catches Return before QLineEdit handles it, so the window closes while
    // the focus is in the field.
    ebox->installEventFilter(this);
    installEventFilter(this);
}

void Request_frm::setMessage(const QString &text)
{
    setTextAndFit(this, Message, text, {ebox});
}

void Request_frm::setMasked(bool masked)
{
    ebox->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

bool Request_frm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ebox || watched == this) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        int code = OperatorKey(key->key(), key->modifiers());
        // A Return with Alt held is passed on, so it does not close the prompt.
        if (code == Qt::Key_Return && !key->modifiers().testFlag(Qt::AltModifier)) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
