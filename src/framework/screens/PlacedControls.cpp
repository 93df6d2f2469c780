#include "framework/screens/PlacedControls.h"

#include "framework/screens/FormScaling.h"

#include <QLabel>
#include <QLineEdit>

QLabel *placeLabel(QWidget *parent, const QString &text, int left, int top, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    placeTwips(label, left, top, width, 300);
    return label;
}

QLineEdit *placeNumberBox(QWidget *parent, const QString &objectName, int maxLength, int left, int top, int width)
{
    auto *box = new QLineEdit(parent);
    if (!objectName.isEmpty())
        box->setObjectName(objectName);
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(box, left, top, width, 330);
    return box;
}
