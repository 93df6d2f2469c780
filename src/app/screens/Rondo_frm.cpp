/*
 * Builds the splash window: a white window of fixed twip size, a large centred "ロンド" label, and
 * two pale ovals painted behind the label in proportion to the window.
 */
#include "app/screens/Rondo_frm.h"

#include "framework/screens/FormScaling.h"

#include <QLabel>
#include <QPainter>

Rondo_frm::Rondo_frm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(u"Rondo_frm"_qs);
    setWindowTitle(u"Welcome"_qs);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    placeTwips(this, 0, 0, 6000, 3600);
    auto *name = new QLabel(u"ロンド"_qs, this);
    name->setObjectName(u"Label1"_qs);
    QFont f(u"ＭＳ 明朝"_qs);
    f.setPointSizeF(48);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    placeTwips(name, 0, 1000, 6000, 1400);
}

void Rondo_frm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xdd, 0xee, 0xff));
    // The ovals are fractions of the current size. For a 600×360 pixel window, the first covers x
    // 30–240 and y 36–144, and the second covers x 360–570 and y 216–324.
    painter.drawEllipse(QRectF(width() * 0.05, height() * 0.1, width() * 0.35, height() * 0.3));
    painter.setBrush(QColor(0xff, 0xee, 0xcc));
    painter.drawEllipse(QRectF(width() * 0.6, height() * 0.6, width() * 0.35, height() * 0.3));
}
