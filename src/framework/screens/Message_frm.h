#pragma once

#include <QDialog>

class QLabel;

// The message window shown around long work ("Tessel"): an icon and one centred 12-point
// label `Message`. Shown without blocking (ShowMessage / HideMessage).
class Message_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Message_frm(QWidget *parent = nullptr);

    // Sets the label; a text longer than the label grows the window downwards.
    void setMessage(const QString &text);

    QLabel *Message = nullptr;
    QLabel *Icon = nullptr;
};
