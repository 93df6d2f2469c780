#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class ScreenServices;

// The range window "範囲指定" in front of the invoice printing: districts from and to
// (地区), customer codes from and to (得意先), each with the name of the typed code beside
// it, and the button "決 定". A 0 in a "from" field means all: the "to" field is emptied
// and skipped.
//
// Keys: Return or Down shows the code's name and moves on (from the last field to "決 定");
// Up moves back; F6 opens the district or customer list; Esc closes without confirming.
// "決 定" sets ReceiveFlg and the four values ("0" for a blank field) and closes.
class RondoBtwn_frm : public QDialog
{
    Q_OBJECT
public:
    explicit RondoBtwn_frm(ScreenServices &services, QWidget *parent = nullptr);

    // Starts a new choice: the lookup kind of the customer fields ("Tor"), the customer class
    // its list shows, and a customer code the caller stands on (not used to fill a field).
    void init(const QString &kind, int customerClass, const QString &third);

    bool ReceiveFlg = false;
    QString ReceiveValue1, ReceiveValue2, ReceiveValue3, ReceiveValue4;

    std::array<QLineEdit *, 4> ebox{};
    std::array<QLabel *, 4> dNamae{};
    QPushButton *Decide = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void enterField(int index);
    void showName(int index);
    void lookup(int index);
    void decide();

    ScreenServices &m_services;
    QString m_kind = QStringLiteral("Tor");
    int m_class = 1;
};
