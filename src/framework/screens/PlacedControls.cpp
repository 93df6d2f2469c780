/*
 * Creates the captions, headings and number boxes of the batch and settings windows, each placed
 * in twips at a fixed height: 300 for captions and 330 for number boxes.
 */
#include "framework/screens/PlacedControls.h"

#include "framework/screens/FormScaling.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

QLabel *placeLabel(QWidget *parent, const QString &text, int left, int top, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    placeTwips(label, left, top, width, 300);
    return label;
}

QLabel *placeHeading(QWidget *parent, const QString &text, int left, int top, int width, Qt::Alignment alignment)
{
    QLabel *label = placeLabel(parent, text, left, top, width, alignment);
    QFont f = label->font();
    // The heading starts from the caption's own font and adds four points, so it follows the
    // window's base size.
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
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
