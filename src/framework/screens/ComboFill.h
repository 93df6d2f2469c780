#pragma once

#include "framework/ChoiceLists.h"
#include "store/Value.h"

#include <QString>
#include <Qt>
#include <initializer_list>

class Database;
class QComboBox;

// Filling the screens' drop-down lists. Each entry's item data is the number the field
// stores; read it back with ComboItemData and show a stored value with SelectComboByData
// (BoxHelpers.h). Store failures throw StoreError.

// The item data role that numbers the entries of a fixed list for the choice keys
// (ChoiceKeys.h): 1 for the first entry that has a text, 2 for the next, 0 for an empty one.
inline constexpr int ChoiceNumberRole = Qt::UserRole + 1;

// Removes every entry.
void ClearCombo(QComboBox *box);

// A fixed list (ChoiceLists::TaxNoticeList() ...): its entries in order, numbered for the
// choice keys, the first selected.
void FillFixedList(QComboBox *box, const ChoiceList &list);

// One entry per row of the query: the text field (Null read as "") with the code field as
// item data; the first entry selected (none when the query returned no row). The SQL is
// the program's own text; values go in through `params`.
void FillComboFromQuery(QComboBox *box, Database &db, const QString &sql, std::initializer_list<Value> params,
                        const QString &textField, const QString &codeField);

void FillCustomerClassCombo(QComboBox *box, Database &db); // Tbn by code
void FillUnitCombo(QComboBox *box, Database &db);          // Tni by code
// Customers of the class by reading; class 0: all customers.
void FillCustomerCombo(int classCode, QComboBox *box, Database &db);

// The box gets the one entry of the code table's row (its name, the code as item data),
// selected; no entry when the code does not exist.
void FillComboWithName(QComboBox *box, Database &db, const QString &table, long long code);
