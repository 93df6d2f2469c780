#pragma once

#include "framework/RecordMode.h"

#include <QString>
#include <optional>

class Database;
class Recordset;

// The small code tables the other masters choose from: staff in charge (Tan), districts
// (Cku), customer statuses (Chi) and units (Tni). Each row has a 16-bit Code from 1 and a
// name; all but the units also a reading (kana) and a short name (Ryaku); staff a level.

// What differs between the code tables.
struct CodeMasterTable
{
    QString table;            // the store's spelling: "Tan", "Cku", "Chi" or "Tni"
    bool hasKanaAndShort = true; // kana and Ryaku (not for units)
    bool hasLevel = false;    // TanLevel (staff only)
    int nameBytes = 20;       // entry width of Namae in CP932 bytes (units: 4)
    int shortBytes = 10;      // entry width of kana and Ryaku
    int codeLimit = 32000;    // the highest code the screens accept

    // The table of that name (matched without regard to case); nothing for any other name,
    // so a table name never reaches a statement's text unless it is one of these four.
    static std::optional<CodeMasterTable> of(const QString &table);
};

// One row as the screens enter it.
struct CodeMasterRow
{
    int Code = 0;
    QString kana;
    QString Namae;
    QString Ryaku;
    int TanLevel = 0;
};

struct CodeMasterSaved
{
    int code = 0;            // the code the row was stored under
    bool renumbered = false; // the typed code was taken, the row got the next free one
};

namespace CodeMasters {

// One more than the highest code of the table; 1 for an empty table.
int nextFreeCode(Database &db, const CodeMasterTable &table);

// Saves the row through rs, which is open on "SELECT * FROM <table> ORDER BY Code":
// requeries it; aMode New adds a row, otherwise the row with the code is edited (added
// when it is missing). Texts are stored through EmptyToSpace (an empty entry is one blank).
// When the code turns out to be taken as the new row is stored (another station added it
// meanwhile), the row takes nextFreeCode and is stored again; the result says so.
// Afterwards rs is requeried with the saved row current.
// Nothing is stored and nothing is returned when the next free code would pass
// table.codeLimit. Other store failures throw StoreError with nothing stored.
std::optional<CodeMasterSaved> save(Database &db, Recordset &rs, const CodeMasterTable &table,
                                    RecordMode aMode, const CodeMasterRow &row);

} // namespace CodeMasters
