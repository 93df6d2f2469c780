/*
 * Maps the product master to an 18-column table for export and import. ProductFormat::records
 * reads every product and turns each into one row through rowOf. codeOf and importRow read rows
 * back through the same Col positions. importRow checks a row field by field, merges it into the
 * stored product (or a new one) and saves only when the row raised no problem and something
 * changed. The column layout, caption and rowOf must keep the same order, because a column's
 * position is its identity on both paths.
 */
#include "framework/ChoiceLists.h"
#include "framework/NumberPictures.h"
#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "masters/MasterFormat.h"
#include "masters/ProductMaster.h"
#include "store/Normalisers.h"

// The products' file: the fields of the product screen in its order, the code without its
// leading zeros as the screen shows it.

namespace {

using namespace MasterCells;

// Code..ListPrice are 0..5, and the five rate/price pairs take 6..15 (FirstRate + 10), so
// PurchasePrice is 16, RateClass 17 and ColumnCount 18.
enum Col { Code, Name, ShortName, Kana, Unit, ListPrice, FirstRate, PurchasePrice = FirstRate + 10, RateClass, ColumnCount };

// The rate and price of level 1..5.
int rateColumn(int level)
{
    // Level 3 gives 6 + 2 × 2 = 10, and its price column is 11.
    return FirstRate + 2 * (level - 1);
}

int priceColumn(int level)
{
    return rateColumn(level) + 1;
}

QString caption(int column)
{
    switch (column) {
    case Code:
        return u"商品コード"_qs;
    case Name:
        return u"商品名１"_qs;
    case ShortName:
        return u"商品名２"_qs;
    case Kana:
        return u"ふりがな"_qs;
    case Unit:
        return u"単位コード"_qs;
    case ListPrice:
        return ProductAmountLabel(ProductAmountField::ListPrice);
    case PurchasePrice:
        return ProductAmountLabel(ProductAmountField::PurchasePrice);
    case RateClass:
        return u"税率区分"_qs;
    default:
        break;
    }
    // Only the rate/price columns reach here. For column 11, (11 − 6) / 2 + 1 = 3 and (11 − 6) % 2
    // = 1, so the caption is the Price label of level 3.
    const int level = (column - FirstRate) / 2 + 1;
    return ProductAmountLabel((column - FirstRate) % 2 == 0 ? ProductAmountField::Rate : ProductAmountField::Price,
                              level);
}

QString shown(const QString &text)
{
    // Text that HasText rejects is shown as empty rather than as stored.
    return HasText(text) ? text : QString();
}

struct TextField
{
    Col column;
    QString ProductRecord::*field;
    int bytes;
};

// The byte limits go to TextProblem. A text over its limit is refused for that column alone, and
// the rest of the row is still checked.
const TextField TextFields[] = {
    {Name, &ProductRecord::Namae, 30},
    {ShortName, &ProductRecord::Ryaku, 10},
    {Kana, &ProductRecord::Kana, 10},
};

class ProductFormat : public MasterFormat
{
public:
    // The unit column is resolved through the CodeTable on "Tni", which also supplies a new
    // product's first unit.
    ProductFormat() : m_units(u"Tni"_qs) {}

    std::vector<Column> columns() const override
    {
        std::vector<Column> all;
        for (int c = 0; c < ColumnCount; ++c)
            all.push_back({caption(c)});
        return all;
    }

    std::vector<MasterRecordRows> records(Database &db) override
    {
        std::vector<MasterRecordRows> all;
        for (const ProductRecord &p : ReadProductRecords(db))
            all.push_back({p.Code, shown(p.Namae).trimmed(), {rowOf(p)}});
        return all;
    }

    QString codeOf(const ImportRow &row) const override
    {
        const QString typed = row.trimmed(Code);
        // Normalised the way a save would store it (JAN completion, stored key), then stripped, so
        // it compares with the shown codes that records uses.
        return typed.isEmpty() ? QString() : StripLeadingZeros(ProductSaveCode(typed));
    }

    void importRow(Database &db, const ImportRow &row, ImportProblems &problems) override
    {
        // Problems only grow, so a count unchanged at the end means this row added none.
        const size_t before = problems.count();
        auto refuse = [&](int column, const QString &message) { problems.add(row.row(), caption(column), message); };

        ProductRecord typed;
        typed.Code = row.trimmed(Code);
        if (const std::optional<ProductProblem> p = CheckProductRecord(typed)) {
            refuse(Code, p->message);
            return;
        }
        // Length is checked after the "*" check digit is filled in, against 13.
        if (const QString p = TextProblem(caption(Code), CompleteJanCode(typed.Code), 13); !p.isEmpty()) {
            refuse(Code, p);
            return;
        }
        const std::optional<ProductRecord> stored = ReadProductRecord(db, ProductSaveCode(typed.Code));
        // Columns absent from the row keep their stored values, or newProduct's defaults for a new
        // code. A stored product keeps its own Code, so a save addresses the existing record.
        ProductRecord p = stored.value_or(newProduct(db));
        p.Code = stored ? stored->Code : typed.Code;

        for (const TextField &t : TextFields) {
            if (!row.has(t.column))
                continue;
            const QString text = row.text(t.column);
            if (const QString problem = TextProblem(caption(t.column), text, t.bytes); !problem.isEmpty())
                refuse(t.column, problem);
            else
                p.*t.field = text;
        }
        if (row.has(Unit)) {
            QString problem;
            const std::optional<int> unit = m_units.find(db, caption(Unit), row.text(Unit), &problem);
            if (!problem.isEmpty())
                refuse(Unit, problem);
            else
                p.TniCode = unit.value_or(0);
        }
        // The number check runs first, and the picture check only when the text is a number.
        // Either failure refuses just this column.
        auto amount = [&](int column, ProductAmountField field, int level, Currency &target) {
            if (!row.has(column))
                return;
            const QString text = row.trimmed(column);
            QString problem = NumberProblem(caption(column), text);
            if (problem.isEmpty())
                problem = CheckProductAmount(field, level, text);
            if (!problem.isEmpty())
                refuse(column, problem);
            else
                target = NumValCurrency(text).value_or(Currency());
        };
        amount(ListPrice, ProductAmountField::ListPrice, 0, p.Teika);
        for (int level = 1; level <= 5; ++level) {
            amount(rateColumn(level), ProductAmountField::Rate, level, p.Kake[level - 1]);
            amount(priceColumn(level), ProductAmountField::Price, level, p.Uri[level - 1]);
        }
        amount(PurchasePrice, ProductAmountField::PurchasePrice, 0, p.STeika);
        if (row.has(RateClass)) {
            const ChoiceList classes = ChoiceLists::TaxRateClassList();
            if (const std::optional<int> v = FixedChoice(classes, row.text(RateClass)))
                p.Keigen = *v;
            else
                refuse(RateClass, FixedChoiceProblem(caption(RateClass), classes));
        }
        // Any refused column cancels the whole row's save, even though the other fields were
        // merged into p.
        if (problems.count() != before)
            return;
        // Comparison is with the optional: a new product is never equal, so it is always saved.
        if (p == stored)
            return; // as it stands
        if (const std::optional<ProductProblem> problem = SaveProduct(db, p))
            refuse(Code, problem->message);
    }

private:
    static TableRow rowOf(const ProductRecord &p)
    {
        // The cells follow the Col order: texts, unit (blank for 0), list price, then rate and
        // price per level, purchase price and tax class.
        TableRow row{p.Code, shown(p.Namae), shown(p.Ryaku), shown(p.Kana),
                     p.TniCode == 0 ? QString() : QString::number(p.TniCode), YenCell(p.Teika, 2)};
        for (int k = 0; k < 5; ++k) {
            row.push_back(TableCell(TableCell::Kind::Plain, FormatPicture(p.Kake[k], u"0.00"_qs)));
            row.push_back(YenCell(p.Uri[k], 2));
        }
        row.push_back(YenCell(p.STeika, 2));
        row.push_back(FixedChoiceText(ChoiceLists::TaxRateClassList(), p.Keigen));
        return row;
    }

    // A new product as the cleared screen starts it: the first unit, the standard rate.
    ProductRecord newProduct(Database &db)
    {
        ProductRecord p;
        p.TniCode = m_units.firstCode(db);
        return p;
    }

    CodeTable m_units;
};

} // namespace

std::unique_ptr<MasterFormat> MakeProductFormat()
{
    return std::make_unique<ProductFormat>();
}
