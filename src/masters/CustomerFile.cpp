/*
 * Exports and imports the customer master through the MasterFormat interface. records writes one
 * row per stored customer through rowOf. importRow checks the code first, then applies each
 * present cell over the stored customer, or over a new one from newCustomer. The FixedFields,
 * TextFields and NumberFields tables and the code tables drive this, and each refused cell adds a
 * problem. Only a row without problems is completed by fillEmptyFields, checked whole by
 * CheckCustomerRecord, and saved when it differs from what is stored. The four CodeTable members
 * live as long as the format, so their lookups serve every row of one import.
 */
#include "framework/ChoiceLists.h"
#include "framework/OperatingSettings.h"
#include "framework/ShiftJis.h"
#include "framework/TypedNumbers.h"
#include "masters/CustomerMaster.h"
#include "masters/MasterFormat.h"
#include "store/Normalisers.h"

// The customers' file: the fields of the customer screen in its order, codes and choices as
// the screen shows them.

namespace {

using namespace MasterCells;

// Column indexes; Captions and rowOf keep the same order.
enum Col {
    Code, Class, Kana, Name, ShortName, Shop, Postal, Address1, Address2, Tel, Fax, Contact, Status, Honorific,
    District, TaxNotice, FractionUnit, Rounding, CollectionMethod, Staff, Rank, ClosingDay, CollectionMonth,
    CollectionDay, CreditLimit, BankCode, Route, ColumnCount
};

const char16_t *const Captions[ColumnCount] = {
    u"コード", u"分類コード", u"ふりがな", u"名称", u"略称", u"店名", u"郵便番号", u"住所１", u"住所２", u"電話番号",
    u"ＦＡＸ番号", u"担当者名", u"地位コード", u"敬称", u"地区コード", u"税額通知", u"端数処理ﾀｲﾌﾟ", u"端数処理",
    u"支払コード", u"担当者", u"ランク", u"請求締日", u"回収月", u"回収日", u"月額最大売掛金", u"振込先銀行コード",
    u"順路番号",
};

QString caption(int column)
{
    return QString::fromUtf16(Captions[column]);
}

// A stored text as the screen shows it: the one blank of an empty entry is nothing.
QString shown(const QString &text)
{
    return HasText(text) ? text : QString();
}

// Code 0 means none and is shown as an empty cell.
QString codeText(long long code)
{
    return code == 0 ? QString() : QString::number(code);
}

// The fixed lists a customer chooses from, with the field each fills.
struct FixedField
{
    // The column the choice appears in.
    Col column;
    // Called each time the list is needed.
    ChoiceList (*list)();
    // The record member the chosen value goes to.
    int CustomerRecord::*field;
};

// newCustomer starts each of these members at the first entry of its list.
const FixedField FixedFields[] = {
    {Honorific, ChoiceLists::HonorificList, &CustomerRecord::KeishoCode},
    {TaxNotice, ChoiceLists::TaxNoticeList, &CustomerRecord::Zeituuchi},
    {FractionUnit, ChoiceLists::FractionUnitList, &CustomerRecord::HsuType},
    {Rounding, ChoiceLists::RoundingList, &CustomerRecord::Hsu},
    {CollectionMethod, ChoiceLists::CollectionMethodList, &CustomerRecord::Shicode},
    {CollectionMonth, ChoiceLists::CollectionMonthList, &CustomerRecord::KTuki},
};

// The text fields with the width of their screen field in bytes.
struct TextField
{
    Col column;
    QString CustomerRecord::*field;
    // The limit TextProblem checks the cell's text against.
    int bytes;
};

const TextField TextFields[] = {
    {Kana, &CustomerRecord::kana, 10},     {Name, &CustomerRecord::Namae, 20},   {ShortName, &CustomerRecord::Ryaku, 10},
    {Shop, &CustomerRecord::Tenmei, 20},   {Postal, &CustomerRecord::Yubin, 8},  {Address1, &CustomerRecord::Addr1, 30},
    {Address2, &CustomerRecord::Addr2, 30}, {Tel, &CustomerRecord::Tel, 12},     {Fax, &CustomerRecord::Fax, 12},
    {Contact, &CustomerRecord::Ttantou, 10},
};

// The whole-number fields with the rule the screen checks them by.
struct NumberField
{
    Col column;
    CustomerNumberField rule;
    // Receives NumToLong of the cell once the cell passes its rule.
    long long CustomerRecord::*field;
};

const NumberField NumberFields[] = {
    {Rank, CustomerNumberField::Rank, &CustomerRecord::RCode},
    {ClosingDay, CustomerNumberField::ClosingDay, &CustomerRecord::Sime},
    {CollectionDay, CustomerNumberField::CollectionDay, &CustomerRecord::KHi},
    {BankCode, CustomerNumberField::BankCode, &CustomerRecord::BankCode},
    {Route, CustomerNumberField::Route, &CustomerRecord::Seikyu},
};

// Maps the field CheckCustomerRecord blames to its column. Any other field is put on the code
// column.
Col columnOf(CustomerProblem::Field field)
{
    switch (field) {
    case CustomerProblem::ClosingDay:
        return ClosingDay;
    case CustomerProblem::Class:
        return Class;
    case CustomerProblem::District:
        return District;
    case CustomerProblem::Rank:
        return Rank;
    }
    return Code;
}

class CustomerFormat : public MasterFormat
{
public:
    // The closing day from the operating settings is kept as the default for customers without
    // one. The code tables are opened on Tbn, Chi, Cku and Tan.
    explicit CustomerFormat(const OperatingSettings &settings)
        : m_closingDay(settings.ClosingDay), m_classes(u"Tbn"_qs), m_statuses(u"Chi"_qs), m_districts(u"Cku"_qs),
          m_staff(u"Tan"_qs)
    {
    }

    // Every column is built from its caption alone, in Col order.
    std::vector<Column> columns() const override
    {
        std::vector<Column> all;
        for (const char16_t *c : Captions)
            all.push_back({QString::fromUtf16(c)});
        return all;
    }

    std::vector<MasterRecordRows> records(Database &db) override
    {
        std::vector<MasterRecordRows> all;
        // The record's name is the customer's Namae, trimmed, and empty when it is stored as one
        // blank.
        for (const CustomerRecord &c : ReadCustomerRecords(db))
            all.push_back({QString::number(c.Code), shown(c.Namae).trimmed(), {rowOf(c)}});
        return all;
    }

    QString codeOf(const ImportRow &row) const override
    {
        // A blank or non-numeric code cell gives no code.
        const QString typed = row.trimmed(Code);
        if (typed.isEmpty() || !NumberProblem(caption(Code), typed).isEmpty())
            return QString();
        return QString::number(NumToLong(typed));
    }

    void importRow(Database &db, const ImportRow &row, ImportProblems &problems) override
    {
        const size_t before = problems.count();
        auto refuse = [&](int column, const QString &message) { problems.add(row.row(), caption(column), message); };

        const QString typedCode = row.trimmed(Code);
        // The code is checked in order: present, numeric, within the customer rule, then at least
        // 1. The first failing check gives the message, and the row goes no further.
        QString problem = typedCode.isEmpty() ? u"コードを入力してください。"_qs : NumberProblem(caption(Code), typedCode);
        if (problem.isEmpty())
            problem = CheckCustomerNumber(CustomerNumberField::Code, typedCode);
        if (problem.isEmpty() && NumToLong(typedCode) <= 0)
            problem = u"コードは 1 以上の数字で入力してください。"_qs;
        if (!problem.isEmpty()) {
            refuse(Code, problem);
            return;
        }
        const long long code = NumToLong(typedCode);
        // An existing customer is the base, so the cells the file leaves out keep their stored
        // values.
        const std::optional<CustomerRecord> stored = ReadCustomerRecord(db, code);
        CustomerRecord c = stored.value_or(newCustomer());
        c.Code = code;

        // Text cells are taken as written, without trimming, once they fit the field's byte width.
        for (const TextField &t : TextFields) {
            if (!row.has(t.column))
                continue;
            const QString text = row.text(t.column);
            if (const QString p = TextProblem(caption(t.column), text, t.bytes); !p.isEmpty())
                refuse(t.column, p);
            else
                c.*t.field = text;
        }
        // A code column into `target` (nothing chosen for a blank cell); a refused cell leaves it.
        auto chooseCode = [&](Col column, CodeTable &table, std::optional<int> &target) {
            if (!row.has(column))
                return;
            QString p;
            const std::optional<int> found = table.find(db, caption(column), row.text(column), &p);
            if (!p.isEmpty())
                refuse(column, p);
            else
                target = found;
        };
        // ChiCode and TanCode are plain ints, so they pass through optionals and become 0 when
        // nothing is chosen.
        std::optional<int> status = c.ChiCode, staff = c.TanCode;
        chooseCode(Class, m_classes, c.TbnCode);
        chooseCode(Status, m_statuses, status);
        chooseCode(District, m_districts, c.CkuCode);
        chooseCode(Staff, m_staff, staff);
        c.ChiCode = status.value_or(0);
        c.TanCode = staff.value_or(0);
        // An unrecognised choice is refused with a message built from the allowed list.
        for (const FixedField &f : FixedFields) {
            if (!row.has(f.column))
                continue;
            const ChoiceList list = f.list();
            if (const std::optional<int> v = FixedChoice(list, row.text(f.column)))
                c.*f.field = *v;
            else
                refuse(f.column, FixedChoiceProblem(caption(f.column), list));
        }
        // The cell is trimmed, checked as a number, and then checked against the customer rule for
        // its field.
        auto numberProblem = [&](Col column, CustomerNumberField rule) {
            const QString typed = row.trimmed(column);
            const QString p = NumberProblem(caption(column), typed);
            return p.isEmpty() ? CheckCustomerNumber(rule, typed) : p;
        };
        for (const NumberField &n : NumberFields) {
            if (!row.has(n.column))
                continue;
            if (const QString p = numberProblem(n.column, n.rule); !p.isEmpty())
                refuse(n.column, p);
            else
                c.*n.field = NumToLong(row.trimmed(n.column));
        }
        // The credit limit is read as currency rather than as a whole number.
        if (row.has(CreditLimit)) {
            if (const QString p = numberProblem(CreditLimit, CustomerNumberField::CreditLimit); !p.isEmpty())
                refuse(CreditLimit, p);
            else
                c.UMax = NumToCurrency(row.trimmed(CreditLimit));
        }
        // Any refused cell stops the row here, so a customer is stored with all of its cells or
        // with none.
        if (problems.count() != before)
            return;

        // Filling runs before the whole-record check, so the check sees the derived values.
        fillEmptyFields(db, c, stored);
        if (const std::optional<CustomerProblem> p = CheckCustomerRecord(c)) {
            refuse(columnOf(p->field), p->message);
            return;
        }
        // A new customer always differs from the empty stored value and is saved. An existing
        // customer whose values did not change is not written.
        if (c != stored)
            SaveCustomer(db, c, RecordMode::Edit);
    }

private:
    static TableRow rowOf(const CustomerRecord &c)
    {
        // Each fixed value is shown as its text in its own list.
        auto fixed = [](ChoiceList (*list)(), int value) { return TableCell(FixedChoiceText(list(), value)); };
        return {QString::number(c.Code),
                codeText(c.TbnCode.value_or(0)),
                shown(c.kana),
                shown(c.Namae),
                shown(c.Ryaku),
                shown(c.Tenmei),
                shown(c.Yubin),
                shown(c.Addr1),
                shown(c.Addr2),
                shown(c.Tel),
                shown(c.Fax),
                shown(c.Ttantou),
                codeText(c.ChiCode),
                fixed(ChoiceLists::HonorificList, c.KeishoCode),
                codeText(c.CkuCode.value_or(0)),
                fixed(ChoiceLists::TaxNoticeList, c.Zeituuchi),
                fixed(ChoiceLists::FractionUnitList, c.HsuType),
                fixed(ChoiceLists::RoundingList, c.Hsu),
                fixed(ChoiceLists::CollectionMethodList, c.Shicode),
                codeText(c.TanCode),
                PlainCell(c.RCode),
                PlainCell(c.Sime),
                fixed(ChoiceLists::CollectionMonthList, c.KTuki),
                PlainCell(c.KHi),
                YenCell(c.UMax),
                PlainCell(c.BankCode),
                PlainCell(c.Seikyu)};
    }

    // A new customer as the cleared screen starts it: each fixed list on its first entry.
    static CustomerRecord newCustomer()
    {
        CustomerRecord c;
        for (const FixedField &f : FixedFields)
            c.*f.field = f.list().front().value;
        return c;
    }

    // The fields the screen never leaves empty, as the cursor passes them: the short name cut
    // from the name, the company's closing day, the next route number of the district. An
    // empty cell keeps what the customer has stored there.
    void fillEmptyFields(Database &db, CustomerRecord &c, const std::optional<CustomerRecord> &stored) const
    {
        // For a blank short name, a stored short name wins; otherwise the name is cut by
        // CutToMaxLength to 10.
        if (!HasText(c.Ryaku))
            c.Ryaku = stored && HasText(stored->Ryaku) ? stored->Ryaku : CutToMaxLength(c.Namae, 10);
        // A closing day of 0 takes the stored day when it is not 0, and otherwise m_closingDay.
        if (c.Sime == 0)
            c.Sime = stored && stored->Sime != 0 ? stored->Sime : m_closingDay;
        // A route number of 0 takes the stored one, or else the one ProposeRouteNumber gives for
        // the district, with 0 standing for no district.
        if (c.Seikyu == 0)
            c.Seikyu = stored && stored->Seikyu != 0 ? stored->Seikyu : ProposeRouteNumber(db, c.CkuCode.value_or(0));
    }

    // Taken from the settings at construction and not read again.
    int m_closingDay;
    // Kept for the life of the format, so every imported row uses the same lookups.
    CodeTable m_classes, m_statuses, m_districts, m_staff;
};

} // namespace

// The settings are read once, by the constructor.
std::unique_ptr<MasterFormat> MakeCustomerFormat(const OperatingSettings &settings)
{
    return std::make_unique<CustomerFormat>(settings);
}
