#pragma once

#include <QString>
#include <Qt>

class QComboBox;

// The keys of every choice field (drop-down list), the same on every screen:
//  - digits, from the main keyboard or the keypad alike, gather into a number that Return
//    (keypad Enter, Tab) then selects: the entry of that number, none when no entry has it;
//  - ← and → step to the previous and the next entry;
//  - Space (or Alt+↓) opens the list, as the combo box itself does.
// Up, Down, Return and Delete are the screen's (walking the fields, clearing).
//
// An entry's number is its place in a fixed list (1 the first entry; an empty entry, as the
// deposit kinds have, is 0), and for a list read from the store (units, customers, staff) the
// code it stores.
namespace ChoiceKeys {

// The guidance line of a choice field, to be followed by what the screen's own keys do.
QString guide();

// Gives the box the keys above. Call it after the screen has installed its own event filter
// on the box: the digits typed are then taken before the screen walks on with Return. The
// number typed so far is forgotten whenever the box gets the focus.
void attach(QComboBox *box);

// The digits typed in the box since it last got the focus (or since the last Return).
QString typed(const QComboBox *box);

// Selects the entry whose number is `number` (see above); no entry when none has it.
void selectNumber(QComboBox *box, long long number);

} // namespace ChoiceKeys
