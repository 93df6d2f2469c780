#pragma once

#include "store/Value.h"

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

class Database;

// One entry of a drop-down list: the text the operator sees and the number the field stores
// (the combo box's item data).
struct ChoiceEntry
{
    QString text;
    int value = 0;

    bool operator==(const ChoiceEntry &) const = default;
};

using ChoiceList = std::vector<ChoiceEntry>;

// The fixed lists of the entry screens. Each entry's stored value is its position + 1,
// except the deposit-kind list, which stores 0 for its empty first entry, then 1 and 2, and
// the tax rate class list, which stores 0 for the standard rate and 1 for the reduced rate.
// The texts are shown exactly as written here (the blanks inside "現  金" included).
// Screens fill a combo box with FillFixedList (framework/screens/ComboFill.h), which also
// selects the first entry.
namespace ChoiceLists {

ChoiceList TaxNoticeList();        // Com.Zeituuchi, Tor.Zeituuchi: 1 per invoice, 2 per line, 3 exempt
ChoiceList FractionUnitList();     // Com.HsuType, Tor.HsuType: below 1, 10, 100, 1000 yen
ChoiceList RoundingList();         // Com.Hsu, Tor.Hsu: 1 truncate, 2 round half up, 3 round up
ChoiceList DateStyleList();        // Com.Hiz: 1 era years, 2 Western years
ChoiceList DepositKindList();      // Com.shurui1..4 and the supplier's account: 0 none, 1 普通, 2 当座
ChoiceList TaxRateClassList();     // Hin.Keigen: 0 標準税率, 1 軽減税率
ChoiceList HonorificList();        // Tor.KeishoCode
ChoiceList CollectionMethodList(); // Tor.Shicode and the payment kinds 1..6
ChoiceList CollectionMonthList();  // Tor.KTuki
ChoiceList ClosingReflectList();   // supplier "締日反映"
ChoiceList BankHandlingList();     // supplier bank handling
ChoiceList TransferKindList();     // supplier transfer kind
ChoiceList FeeBearerList();        // supplier "手数料"

// The entry text of a stored value, or "" when the list has no such value
// (for showing a stored code where no combo box is at hand, e.g. a payment kind in a list).
QString textOf(const ChoiceList &list, int value);

// Lists read from the store (the screens' FillComboFromQuery and its fillers put them into
// combo boxes). Store failures throw StoreError.

// One entry per row in the query's order: the text field (Null read as "") and the code
// field (Null read as 0) as the stored value. The SQL is the program's own text; values
// enter only through `params`.
ChoiceList fromQuery(Database &db, const QString &sql, std::initializer_list<Value> params,
                     const QString &textField, const QString &codeField);
ChoiceList CustomerClassChoices(Database &db); // Tbn in code order
ChoiceList UnitChoices(Database &db);          // Tni in code order
// Customers of one class sorted by reading; class 0 lists every customer.
ChoiceList CustomerChoices(Database &db, int classCode);
// The single entry (name, code) of a code table's row, or nothing when the code is missing.
// The table must be one of the store's tables with Code and Namae (std::invalid_argument).
std::optional<ChoiceEntry> NameChoice(Database &db, const QString &table, long long code);

} // namespace ChoiceLists
