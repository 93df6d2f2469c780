#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class ScreenServices;

// The modal dialog "順路番号" that asks for the ranges of a route-number renumbering run:
// the first and last district (0 as first district: all districts), the first route number
// and the step between numbers. The caller runs init, shows it modally (exec) and reads the
// results:
//
//     Jyunro_frm dialog(services, this);
//     dialog.init(u"Cku"_qs, 1);
//     dialog.exec();
//     if (dialog.ReceiveFlg) { ... NumToLong(dialog.ReceiveValue3) ... }
//
// Keys: Return or Down (Tab) checks the field and moves on, Up (Shift+Tab) goes back, F6 in a
// district field picks a district from the lookup list, Esc closes without accepting.
class Jyunro_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Jyunro_frm(ScreenServices &services, QWidget *parent = nullptr);

    // Keeps the lookup kind and the customer classification for the district lookups,
    // empties the fields and the results and puts the focus into the first district.
    void init(const QString &kind, int customerClass);

    // "決 定" sets ReceiveFlg and the four fields as the text of their 32-bit values
    // (0 for an empty field); Esc leaves ReceiveFlg false.
    bool ReceiveFlg = false;
    QString ReceiveValue1;
    QString ReceiveValue2;
    QString ReceiveValue3;
    QString ReceiveValue4;

    QString pKind;
    int pCustomerClass = 0;

    // Controls: the four fields, the district names beside fields 0 and 1, the button.
    std::array<QLineEdit *, 4> ebox{};
    std::array<QLabel *, 2> DistrictName{};
    QLabel *Title = nullptr;
    QPushButton *Decide = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Return or Down in field i: checks it and moves on (or keeps the cursor).
    void forward(int index);
    void back(int index);
    void lookupDistrict(int index);
    // Shows the district's name beside the field; false for a code of no district.
    bool showDistrictName(int index);
    void decide();

    ScreenServices &m_services;
};
