#pragma once

#include "masters/DayChanges.h"
#include "masters/screens/CustomerEntryList.h"

#include <optional>
#include <vector>

// The one-off day change window "臨時変更" of the home-delivery settings: one customer's changes
// in date order above four entry fields, 日付 (yyyymmdd, as the contract periods are typed),
// 商品, 数量 (0: none that day) and 備考.
//
// Keys in the list: Up/Down choose a change, Return takes it into the fields to change it, F1
// starts a new change, F2 deletes the chosen change (after asking), Esc closes. In the fields:
// Return or Down moves on (a date that is not a date, a product that does not exist or a
// quantity that is not a number from 0 to 99 keeps the cursor), Up moves back (from 日付 to the
// list), F6 on 商品 opens the product list, F10 (or Return on 備考) saves. A refused change
// shows its message and puts the cursor on the field. When the saved change falls in a month
// whose slips are already made, the window says so and offers to write it into them now
// (through `slips`, the billing work's) or to leave them.
class RondoRinji_frm : public CustomerEntryList
{
    Q_OBJECT
public:
    enum Field { Date = 0, Product = 1, Quantity = 2, Note = 3 };

    RondoRinji_frm(ScreenServices &services, int customer, const MadeDayLines &slips, QWidget *parent = nullptr);

    // The changes as the list shows them.
    const std::vector<DayChange> &changes() const { return m_changes; }
    QLineEdit *field(Field f) const { return entryField(f); }

private:
    int entryCount() const override { return static_cast<int>(m_changes.size()); }
    void newEntry() override;
    void editEntry(int row) override;
    void deleteEntry(int row) override;
    void save() override;
    bool enterField(int index) override;
    void reload(int select = 0);

    MadeDayLines m_slips;
    std::vector<DayChange> m_changes;
    std::optional<DayChange> m_editing; // the stored change being changed; none for a new one
};
