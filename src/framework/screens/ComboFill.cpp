/*
 * Fills drop-down boxes from choice lists. Each filler clears the box, then adds every entry's
 * text with its stored value as item data, and selects the first entry or none. Fixed lists also
 * get a place number per entry under ChoiceNumberRole for the choice keys. The other fillers take
 * their lists from ChoiceLists, which reads them from the database.
 */
#include "framework/screens/ComboFill.h"

#include <QComboBox>

namespace {

void fill(QComboBox *box, const ChoiceList &list)
{
    box->clear();
    for (const ChoiceEntry &e : list)
        box->addItem(e.text, e.value);
    // An empty list leaves no entry selected; otherwise the first entry is shown, matching what
    // the header promises for every filler.
    box->setCurrentIndex(list.empty() ? -1 : 0);
}

} // namespace

void ClearCombo(QComboBox *box)
{
    box->clear();
}

void FillFixedList(QComboBox *box, const ChoiceList &list)
{
    fill(box, list);
    // The place of an entry, not the value it stores: the tax rate classes store 0 and 1 but
    // are picked with 1 and 2 like every other list.
    int number = 0;
    // Only entries with text advance the counter, so entries "", "A", "B" get the numbers 0, 1, 2,
    // and "A", "B" alone get 1, 2.
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, box->itemText(i).isEmpty() ? 0 : ++number, ChoiceNumberRole);
}

void FillComboFromQuery(QComboBox *box, Database &db, const QString &sql, std::initializer_list<Value> params,
                        const QString &textField, const QString &codeField)
{
    fill(box, ChoiceLists::fromQuery(db, sql, params, textField, codeField));
}

void FillCustomerClassCombo(QComboBox *box, Database &db)
{
    fill(box, ChoiceLists::CustomerClassChoices(db));
}

void FillUnitCombo(QComboBox *box, Database &db)
{
    fill(box, ChoiceLists::UnitChoices(db));
}

void FillCustomerCombo(int classCode, QComboBox *box, Database &db)
{
    fill(box, ChoiceLists::CustomerChoices(db, classCode));
}

void FillComboWithName(QComboBox *box, Database &db, const QString &table, long long code)
{
    box->clear();
    // A code missing from the table gives an empty box with no selection, rather than a blank
    // entry.
    if (auto entry = ChoiceLists::NameChoice(db, table, code)) {
        box->addItem(entry->text, entry->value);
        box->setCurrentIndex(0);
    } else {
        box->setCurrentIndex(-1);
    }
}
