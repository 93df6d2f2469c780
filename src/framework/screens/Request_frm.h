#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The text prompt ("Tessel"): an icon, the label `Message` and one text box `ebox`. Modal;
// Return (and Tab, which acts as Return) closes it with the box's text, and so do Esc and
// the close box. setMasked(true) hides what is typed (passwords).
class Request_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Request_frm(QWidget *parent = nullptr);

    void setMessage(const QString &text);
    void setMasked(bool masked);

    QLabel *Message = nullptr;
    QLabel *Icon = nullptr;
    QLineEdit *ebox = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
