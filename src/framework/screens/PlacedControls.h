#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

// The plain controls of the small batch and settings windows, placed in twips (see placeTwips).

// A caption one line high (300 twips).
QLabel *placeLabel(QWidget *parent, const QString &text, int left, int top, int width,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The window's heading: a caption as above in a font four points larger.
QLabel *placeHeading(QWidget *parent, const QString &text, int left, int top, int width,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A number field (330 twips high): in the face of the text fields, right-aligned, at most
// `maxLength` characters. An empty `objectName` leaves the box unnamed.
QLineEdit *placeNumberBox(QWidget *parent, const QString &objectName, int maxLength, int left, int top, int width);
