#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;
struct OperatingSettings;

// Small pieces the product, customer and company screens share.

// When `problem` is not empty: shows it in the alert window, puts the focus back into the
// field with its text selected and returns true (the entry is refused). Otherwise false.
bool RefuseField(QLineEdit *field, const QString &problem, const OperatingSettings &settings, QWidget *window);

// The large title at the top left of a master window (twips position and width).
QLabel *AddTitleLabel(QWidget *window, const QString &title, int left, int top, int width);
