#pragma once

#include "masters/DeliveryStops.h"
#include "masters/screens/CustomerEntryList.h"

#include <optional>
#include <vector>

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
class RondoRusu_frm : public CustomerEntryList
{
    Q_OBJECT
public:
    enum Field { First = 0, Last = 1, Product = 2, Note = 3 };

    RondoRusu_frm(ScreenServices &services, int customer, const MadeSlipLines &slips, QWidget *parent = nullptr);

    // The stops as the list shows them.
    const std::vector<DeliveryStop> &stops() const { return m_stops; }
    QLineEdit *field(Field f) const { return entryField(f); }
    // True after a stop was saved or deleted (the contract screen then shows its stop again).
    bool changed() const { return m_changed; }

private:
    int entryCount() const override { return static_cast<int>(m_stops.size()); }
    void newEntry() override;
    void editEntry(int row) override;
    void deleteEntry(int row) override;
    void save() override;
    bool enterField(int index) override;
    void reload(int select = 0);

    MadeSlipLines m_slips;
    std::vector<DeliveryStop> m_stops;
    std::optional<DeliveryStop> m_editing; // the stored stop being changed; none for a new one
    bool m_changed = false;
};
