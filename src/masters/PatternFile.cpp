/*
 * Defines the delivery patterns' file format of eight columns, and an exported row is a pattern's
 * code followed by the quantities decoded from its stored KohaiType text. An imported row first
 * checks the code (1 to P::MaxCode), then starts each day from the stored pattern's quantity. It
 * replaces only the days whose column the file has and whose cell passes, and saves through
 * DeliveryPatterns only when the re-encoded KohaiType differs from the stored one. Each pattern is
 * one row, so the default finish() does nothing.
 */
#include "framework/TypedNumbers.h"
#include "masters/DeliveryPatterns.h"
#include "masters/MasterFormat.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

// The delivery patterns' file: the code and the quantities of the seven days, Sunday first,
// as the pattern screen heads them.

namespace {

using namespace MasterCells;
namespace P = DeliveryPatterns;

// FirstDay is 1 and ColumnCount is 8, so columns 1 to 7 are Sunday to Saturday in the order of
// Captions.
enum Col { Code, FirstDay, ColumnCount = FirstDay + 7 };

const char16_t *const Captions[ColumnCount] = {u"コード", u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

QString caption(int column)
{
    return QString::fromUtf16(Captions[column]);
}

class PatternFormat : public MasterFormat
{
public:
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
        Statement st = db.prepare(u"SELECT Code, KohaiType FROM Pat ORDER BY Code"_qs);
        while (st.step()) {
            const QString code = QString::number(st.column(0).toInt64());
            const QString kohaiType = NullToEmpty(st.column(1));
            TableRow row{code};
            for (int q : P::Quantities(kohaiType))
                row.push_back(PlainCell(q));
            // The record's name is the stored KohaiType text itself.
            all.push_back({code, kohaiType, {row}});
        }
        return all;
    }

    QString codeOf(const ImportRow &row) const override
    {
        const QString typed = row.trimmed(Code);
        if (typed.isEmpty() || !NumberProblem(caption(Code), typed).isEmpty())
            return QString();
        // TypedCode makes "０５" and "5" the same code "5", which matches the way records() prints
        // it.
        return QString::number(TypedCode(typed));
    }

    void importRow(Database &db, const ImportRow &row, ImportProblems &problems) override
    {
        // All refused day cells of the row are reported, and comparing the count afterwards tells
        // whether any of them failed.
        const size_t before = problems.count();
        auto refuse = [&](int column, const QString &message) { problems.add(row.row(), caption(column), message); };

        const QString typedCode = row.trimmed(Code);
        QString problem = typedCode.isEmpty() ? u"コードを入力してください。"_qs : NumberProblem(caption(Code), typedCode);
        const int code = TypedCode(typedCode);
        if (problem.isEmpty() && (code < 1 || code > P::MaxCode))
            problem = P::SaveProblemMessage({P::SaveResult::BadCode, 0});
        if (!problem.isEmpty()) {
            refuse(Code, problem);
            return;
        }
        const std::optional<QString> stored = P::PatternKohaiType(db, code);
        // A code with nothing stored starts from whatever an empty KohaiType decodes to.
        const P::WeekQuantities quantities = P::Quantities(stored.value_or(QString()));
        std::array<QString, 7> typed;
        for (int day = 0; day < 7; ++day) {
            const int column = FirstDay + day;
            typed[day] = QString::number(quantities[day]);
            // A day whose column the file lacks keeps its stored quantity.
            if (!row.has(column))
                continue;
            const QString text = row.trimmed(column);
            QString p = NumberProblem(caption(column), text);
            if (p.isEmpty() && !P::QuantityText(text))
                p = P::QuantityProblemMessage();
            if (!p.isEmpty())
                refuse(column, p);
            else
                typed[day] = text;
        }
        if (problems.count() != before)
            return;
        const std::optional<QString> kohaiType = P::KohaiType(typed);
        // The same encoding as stored means the row writes nothing.
        if (stored == kohaiType)
            return; // as it stands
        // A stored pattern passes its code, so the save replaces that pattern; a new code passes
        // nothing, so the save adds one. Failures are reported under the caption "配達本数".
        const P::SaveResult saved = P::SavePattern(db, stored ? std::optional<int>(code) : std::nullopt, code, *kohaiType);
        if (saved.outcome != P::SaveResult::Saved)
            problems.add(row.row(), u"配達本数"_qs, P::SaveProblemMessage(saved));
    }
};

} // namespace

std::unique_ptr<MasterFormat> MakePatternFormat()
{
    return std::make_unique<PatternFormat>();
}
