#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The alert window ("Tessel"): an icon, the label `Message` and one button "OK". Modal;
// "OK", Return and Esc close it.
class Alert_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Alert_frm(QWidget *parent = nullptr);

    // Sets the label; a text longer than the label grows the window downwards.
    void setMessage(const QString &text);

    QLabel *Message = nullptr;
    QLabel *Icon = nullptr;
    QPushButton *OK = nullptr;
};
