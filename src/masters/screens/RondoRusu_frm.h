#pragma once

#include "masters/DeliveryStops.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;
class ScreenServices;

// The stops window "留守止め" of the home-delivery settings: one customer's delivery stops in
// date order above four entry fields, 開始日 and 終了日 (yyyymmdd, as the contract periods are
// typed), 商品 (blank: every product) and 備考.
//
// Keys in the list: Up/Down choose a stop, Return takes it into the fields to change it, F1
// starts a new stop, F2 deletes the chosen stop (after asking), Esc closes. In the fields:
// Return or Down moves on (a date that is not a date, or a product that does not exist,
// keeps the cursor), Up moves back (from 開始日 to the list), F6 on 商品 opens the product
// list, F10 (or Return on 備考) saves. A refused stop (last day before the first, an overlap
// with another stop of the same product) shows its message and puts the cursor on the field.
// When the saved stop covers days whose slips are already made, the window says so and
// offers to take those days' lines out now (through `slips`, the billing work's) or to leave
// them.
class RondoRusu_frm : public QDialog
{
    Q_OBJECT
public:
    enum Field { First = 0, Last = 1, Product = 2, Note = 3 };

    RondoRusu_frm(ScreenServices &services, int customer, const MadeSlipLines &slips, QWidget *parent = nullptr);

    // The stops as the list shows them.
    const std::vector<DeliveryStop> &stops() const { return m_stops; }
    QTableWidget *list() const { return m_list; }
    QLineEdit *field(Field f) const { return m_fields[f]; }
    QLabel *productName() const { return m_productName; }
    QLabel *modeLabel() const { return m_mode; }
    // The guidance line, which also tells what the last save did.
    QLabel *status() const { return m_status; }
    // True after a stop was saved or deleted (the contract screen then shows its stop again).
    bool changed() const { return m_changed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload(int select = 0);
    void newStop();
    void changeStop(int row);
    void deleteStop(int row);
    void save();
    bool enterField(int index);
    void showProductName();
    void alert(const QString &text);
    void focusField(int index);
    int currentRow() const;

    ScreenServices &m_services;
    int m_customer;
    MadeSlipLines m_slips;
    std::vector<DeliveryStop> m_stops;
    std::optional<DeliveryStop> m_editing; // the stored stop being changed; none for a new one
    QTableWidget *m_list = nullptr;
    QLineEdit *m_fields[4] = {};
    QLabel *m_productName = nullptr;
    QLabel *m_mode = nullptr;
    QLabel *m_status = nullptr;
    bool m_changed = false;
};
