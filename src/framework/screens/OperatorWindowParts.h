#pragma once

#include <QStyle>
#include <initializer_list>

class QLabel;
class QWidget;

// Pieces the four operator windows share.
namespace OperatorWindowParts {

// The window's icon (32 px) at twips (240, 240).
QLabel *makeIcon(QWidget *window, QStyle::StandardPixmap kind);

// A word-wrapped label in the windows' gothic face at the given point size.
QLabel *makeLabel(QWidget *parent, const QString &name, double pointSize, Qt::Alignment alignment);

// Sets the label's text; when it needs more height than the label has, the label and the
// window grow by the difference and the widgets below the label move down with it.
void setTextAndFit(QWidget *window, QLabel *label, const QString &text, std::initializer_list<QWidget *> below);

} // namespace OperatorWindowParts
