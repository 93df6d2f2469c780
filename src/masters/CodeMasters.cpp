/*
 * Describes the four code-master tables and saves one row into one of them. CodeMasterTable::of
 * maps a table name, case-insensitively, to a fixed description: the table's name, which optional
 * columns it has and its code limit. Any other name yields nothing. save edits the row with the
 * given code or adds a new row. When an add fails on a code that is already taken, it moves the
 * new row to the next free code, at most three times.
 */
#include "masters/CodeMasters.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Recordset.h"
#include "store/StoreError.h"

#include <array>

// The name is trimmed and returned in its canonical spelling, so later SQL never uses the caller's
// text.
std::optional<CodeMasterTable> CodeMasterTable::of(const QString &table)
{
    const QString name = table.trimmed();
    if (name.compare(u"Tan"_qs, Qt::CaseInsensitive) == 0)
        return CodeMasterTable{u"Tan"_qs, true, true, 20, 10, 32767};
    for (const QString &known : {u"Cku"_qs, u"Chi"_qs})
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return CodeMasterTable{known, true, false, 20, 10, 32000};
    if (name.compare(u"Tni"_qs, Qt::CaseInsensitive) == 0)
        return CodeMasterTable{u"Tni"_qs, false, false, 4, 0, 32000};
    return std::nullopt;
}

namespace CodeMasters {

namespace {

// The table name comes from CodeMasterTable::of, never from outside input.
bool codeTaken(Database &db, const CodeMasterTable &table, int code)
{
    // True when any row already holds this code.
    return db.scalar(u"SELECT COUNT(*) FROM "_qs + table.table + u" WHERE Code = ?"_qs, {code}).toInt() > 0;
}

// kana and Ryaku are written only for tables that have them, and TanLevel only for tables with a
// level.
void writeFields(Recordset &rs, const CodeMasterTable &table, const CodeMasterRow &row, int code)
{
    rs.setField(u"Code"_qs, code);
    rs.setField(u"Namae"_qs, EmptyToSpace(row.Namae));
    if (table.hasKanaAndShort) {
        rs.setField(u"kana"_qs, EmptyToSpace(row.kana));
        rs.setField(u"Ryaku"_qs, EmptyToSpace(row.Ryaku));
    }
    if (table.hasLevel)
        rs.setField(u"TanLevel"_qs, row.TanLevel);
}

} // namespace

// An empty table gives a NULL maximum and so code 1. A highest code of 57 gives 58.
int nextFreeCode(Database &db, const CodeMasterTable &table)
{
    const Value highest = db.scalar(u"SELECT MAX(Code) FROM "_qs + table.table);
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

std::optional<CodeMasterSaved> save(Database &db, Recordset &rs, const CodeMasterTable &table, RecordMode aMode,
                                    const CodeMasterRow &row)
{
    rs.requery();
    bool adding = aMode == RecordMode::New;
    // An Edit whose code is not found falls back to adding a new row.
    if (!adding && rs.findFirst(u"Code"_qs, row.Code))
        rs.edit();
    else {
        adding = true;
        rs.addNew();
    }

    CodeMasterSaved saved{row.Code, false};
    writeFields(rs, table, row, saved.code);
    // A taken code can only meet a new row; another station may take the next free code
    // too, so the renumbering is tried a few times before the failure is passed on.
    for (int attempt = 0;; ++attempt) {
        try {
            rs.update();
            break;
        } catch (const StoreError &) {
            // Rethrows on an edit, after three renumberings, or when the failure was not a taken
            // code.
            if (!adding || attempt >= 3 || !codeTaken(db, table, saved.code)) {
                rs.cancelUpdate();
                throw;
            }
            const int next = nextFreeCode(db, table);
            // When the next free code exceeds the table's limit, the add is cancelled and nothing
            // is returned.
            if (next > table.codeLimit) {
                rs.cancelUpdate();
                return std::nullopt;
            }
            saved.code = next;
            saved.renumbered = true;
            rs.setField(u"Code"_qs, saved.code);
        }
    }

    // The requery leaves the saved row current, so the caller can display it.
    rs.requery();
    rs.findFirst(u"Code"_qs, saved.code);
    return saved;
}

} // namespace CodeMasters
