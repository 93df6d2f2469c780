#include "framework/screens/OperatorWindowParts.h"

#include "framework/screens/FormScaling.h"

#include <QApplication>
#include <QLabel>

namespace OperatorWindowParts {

QLabel *makeIcon(QWidget *window, QStyle::StandardPixmap kind)
{
    auto *icon = new QLabel(window);
    icon->setObjectName(QStringLiteral("Icon"));
    placeTwips(icon, 240, 240, 480, 480);
    icon->setPixmap(QApplication::style()->standardIcon(kind).pixmap(32, 32));
    return icon;
}

QLabel *makeLabel(QWidget *parent, const QString &name, double pointSize, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(pointSize);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}

void setTextAndFit(QWidget *window, QLabel *label, const QString &text, std::initializer_list<QWidget *> below)
{
    label->setText(text);
    const int needed = label->heightForWidth(label->width());
    const int extra = needed - label->height();
    if (extra <= 0)
        return;
    label->resize(label->width(), needed);
    for (QWidget *w : below)
        w->move(w->x(), w->y() + extra);
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(window->width(), window->height() + extra);
    else
        window->resize(window->width(), window->height() + extra);
}

} // namespace OperatorWindowParts
