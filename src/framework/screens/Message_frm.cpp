/*
 * Builds the fixed-size message window in twips; setMessage hands the text to setTextAndFit, which
 * may grow the window.
 */
#include "framework/screens/Message_frm.h"

#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindowParts.h"

#include <QLabel>

using namespace OperatorWindowParts;

Message_frm::Message_frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Message_frm"));
    setWindowTitle(QStringLiteral("Tessel"));
    placeTwips(this, 0, 0, 5490, 1575);
    // Pinning the size marks the window as fixed, and setTextAndFit keeps it fixed when it grows
    // it.
    setFixedSize(size());
    Icon = makeIcon(this, QStyle::SP_MessageBoxInformation);
    Message = makeLabel(this, QStringLiteral("Message"), 12, Qt::AlignCenter);
    placeTwips(Message, 960, 240, 4290, 1095);
}

void Message_frm::setMessage(const QString &text)
{
    setTextAndFit(this, Message, text, {});
}
