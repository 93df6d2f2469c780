/*
 * A modal two-choice question. The constructor lays out the icon, the frame with two option
 * buttons and the hint in twips. setQuestion fills in the texts, selects one answer and widens the
 * window to fit the question. The event filter, installed on the dialog and on both options, turns
 * the keys that OperatorKey reports as Up, Down and Return into selecting an option or accepting.
 * Call answer() after the dialog closes.
 */
#include "framework/screens/Confirm_frm.h"

#include "framework/Keys.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindowParts.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

using namespace OperatorWindowParts;

Confirm_frm::Confirm_frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Confirm_frm"));
    setWindowTitle(QStringLiteral("選択"));
    setModal(true);
    placeTwips(this, 0, 0, 5490, 2640);
    // The window cannot be resized by hand; only setQuestion's call to widen changes its width.
    setFixedSize(size());
    Icon = makeIcon(this, QStyle::SP_MessageBoxQuestion);

    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(11.25);
    Frame = new QGroupBox(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFont(font);
    placeTwips(Frame, 960, 120, 4290, 1620);
    for (int i = 0; i < 2; ++i) {
        Option[i] = new QRadioButton(Frame);
        Option[i]->setObjectName(QStringLiteral("Option(%1)").arg(i));
        Option[i]->setFont(font);
        placeTwips(Option[i], 360, 420 + i * 540, 3690, 420);
        // An option with the focus receives key presses before the dialog does, so each option is
        // filtered too.
        Option[i]->installEventFilter(this);
    }
    Option[0]->setChecked(true);
    Option[0]->setFocus();

    Hint = makeLabel(this, QStringLiteral("Hint"), 9.75, Qt::AlignLeft | Qt::AlignVCenter);
    Hint->setText(QStringLiteral("↑、↓、リターンキーで決定します。"));
    placeTwips(Hint, 960, 1920, 4290, 420);
    installEventFilter(this);
}

void Confirm_frm::setQuestion(const QString &question, const QString &yes, const QString &no, bool noSelected)
{
    Frame->setTitle(question);
    Option[0]->setText(yes);
    Option[1]->setText(no);
    QRadioButton *selected = Option[noSelected ? 1 : 0];
    selected->setChecked(true);
    selected->setFocus();

    // The frame's title is the whole question: widen the window until it shows all of it.
    const int titleIndent = 2 * QFontMetrics(Frame->font()).horizontalAdvance(QChar(0x3042));
    const int wanted = QFontMetrics(Frame->font()).horizontalAdvance(question) + titleIndent;
    // Limits the frame to nine tenths of the available screen width, minus the part of the window
    // outside the frame. With no screen, the question's full width is allowed.
    const int room = window()->screen() ? window()->screen()->availableGeometry().width() * 9 / 10 - (width() - Frame->width())
                                        : wanted;
    widen(this, Frame, std::min(wanted, room) - Frame->width(), {Hint});
}

bool Confirm_frm::answer() const
{
    // A rejected dialog (Esc or the close box) answers no, whichever option is selected.
    return result() == QDialog::Accepted && Option[0]->isChecked();
}

bool Confirm_frm::eventFilter(QObject *watched, QEvent *event)
{
    const bool mine = watched == this || watched == Option[0] || watched == Option[1];
    if (mine && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        int code = OperatorKey(key->key(), key->modifiers());
        // Up always selects Option(0) and Down Option(1), so pressing the same key again does not
        // wrap around.
        if (code == Qt::Key_Up || code == Qt::Key_Down) {
            QRadioButton *target = Option[code == Qt::Key_Up ? 0 : 1];
            target->setChecked(true);
            target->setFocus();
            return true;
        }
        if (code == Qt::Key_Return) {
            accept();
            return true;
        }
    }
    // Every other key and event goes on to QDialog's normal handling.
    return QDialog::eventFilter(watched, event);
}
