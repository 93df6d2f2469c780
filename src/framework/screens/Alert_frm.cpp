/*
 * Builds a modal warning dialog laid out in twips. setMessage refits the label with setTextAndFit
 * each time it is called. setIcon replaces the pixmap with another standard style icon at 32 by 32
 * pixels.
 */
#include "framework/screens/Alert_frm.h"

#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindowParts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace OperatorWindowParts;

Alert_frm::Alert_frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Alert_frm"));
    setWindowTitle(QStringLiteral("Tessel"));
    setModal(true);
    placeTwips(this, 0, 0, 5490, 2235);
    setFixedSize(size());
    Icon = makeIcon(this, QStyle::SP_MessageBoxWarning);
    Message = makeLabel(this, QStringLiteral("Message"), 12, Qt::AlignLeft | Qt::AlignVCenter);
    placeTwips(Message, 960, 240, 4290, 1095);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    placeTwips(OK, 2040, 1530, 1410, 450);
    // Return presses "OK" wherever the focus is; Esc closes through QDialog.
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
}

void Alert_frm::setMessage(const QString &text)
{
    // The unbroken text is kept because the label's own text gets the line breaks of its fit;
    // text() returns exactly what was passed.
    m_text = text;
    setTextAndFit(this, Message, text, {OK});
}

void Alert_frm::setIcon(QStyle::StandardPixmap kind)
{
    // The icon comes from the application's style, not the dialog's own.
    Icon->setPixmap(QApplication::style()->standardIcon(kind).pixmap(32, 32));
}
