#pragma once

#include <QDialog>
#include <QStyle>

class QLabel;
class QPushButton;

// The alert window ("Tessel"): an icon, the label `Message` and one button "OK". Modal;
// "OK", Return and Esc close it.
class Alert_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Alert_frm(QWidget *parent = nullptr);

    // Sets the label sized to the text (OperatorWindowParts::setTextAndFit): a wide text
    // widens the window, a long one makes it taller; lines break at words.
    void setMessage(const QString &text);
    // The text as given to setMessage (the label's text has the line breaks of its fit).
    const QString &text() const { return m_text; }
    // The warning icon by default; a report that all went well shows the information icon.
    void setIcon(QStyle::StandardPixmap kind);

    QLabel *Message = nullptr;
    QLabel *Icon = nullptr;
    QPushButton *OK = nullptr;

private:
    QString m_text;
};
