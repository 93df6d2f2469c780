/*
 * Implements the cell readers that the master formats share, which check imported CSV cells the
 * way the screens check typed values, and implements ImportRow's mapping from a format column to a
 * field of the record. Each reader answers the operator's message or an empty string, while
 * FixedChoice and CodeTable::find answer the value itself. CodeTable reads its table's codes and
 * names on the first find or firstCode call and answers every later question from that cache, so
 * rows the table gains during the import are not seen.
 */
#include "masters/MasterFormat.h"

#include "framework/CodeLookups.h"
#include "framework/CsvText.h"
#include "framework/ShiftJis.h"
#include "framework/TypedNumbers.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

#include <QRegularExpression>

namespace {

// A text compared as the operator means it: full-width and half-width forms alike, blanks
// not counting.
QString comparable(const QString &text)
{
    // NFKC folds full-width letters and digits to their half-width forms, and the removal drops
    // every whitespace character, so "Ｙａｍａ ｄａ" and "Yamada" compare equal.
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(u"\\s"_qs));
    return out;
}

} // namespace

bool ImportRow::has(int column) const
{
    // A column outside the format's list and a column the file lacks (-1) both count as absent.
    return column >= 0 && static_cast<size_t>(column) < m_columnFields.size() && m_columnFields[column] >= 0;
}

QString ImportRow::text(int column) const
{
    if (!has(column))
        return QString();
    const int field = m_columnFields[column];
    // A short record, whose field index lies beyond its fields, reads as a blank cell instead of
    // indexing out of range.
    return field < m_fields.size() ? CsvCellText(m_fields[field]) : QString();
}

namespace MasterCells {

QString TextProblem(const QString &caption, const QString &text, int maxBytes)
{
    // Any character below 0x20 (tab, carriage return, line feed) or DEL refuses the text before
    // its width is measured.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return caption + u"に改行やタブなどの制御文字は入れられません。"_qs;
    // Full-width characters count two CP932 bytes, so maxBytes 20 gives "全角10文字（半角20文字）".
    if (ShiftJisLength(text) > maxBytes)
        return caption + u"は全角%1文字（半角%2文字）までです。"_qs.arg(maxBytes / 2).arg(maxBytes);
    return QString();
}

QString NumberProblem(const QString &caption, const QString &text)
{
    static const QRegularExpression number(u"^-?[0-9]+(\\.[0-9]+)?$"_qs);
    QString plain = HalfWidthDigits(text);
    // "￥1,200円" becomes "1200" and passes; a text that is empty after removal passes too, so a
    // blank cell is never a number problem.
    plain.remove(QRegularExpression(u"[\\s,¥￥円]"_qs));
    if (plain.isEmpty() || number.match(plain).hasMatch())
        return QString();
    return caption + u"は数字で入力してください。"_qs;
}

QString DateDigits(const QString &text)
{
    // Separators may mix, and single-digit months and days are zero-padded: "2010/4/1" becomes
    // "20100401".
    static const QRegularExpression date(u"^\\s*([0-9]{4})[/-]([0-9]{1,2})[/-]([0-9]{1,2})\\s*$"_qs);
    const QRegularExpressionMatch m = date.match(HalfWidthDigits(text));
    if (!m.hasMatch())
        return text;
    return m.captured(1) + m.captured(2).rightJustified(2, u'0') + m.captured(3).rightJustified(2, u'0');
}

std::optional<int> FixedChoice(const ChoiceList &list, const QString &text)
{
    const QString wanted = comparable(text);
    // A blank cell is 0 whether or not the list has an entry for 0.
    if (wanted.isEmpty())
        return 0;
    for (const ChoiceEntry &e : list)
        if (comparable(e.text) == wanted || QString::number(e.value) == wanted)
            return e.value;
    return std::nullopt;
}

QString FixedChoiceProblem(const QString &caption, const ChoiceList &list)
{
    QStringList names;
    for (const ChoiceEntry &e : list)
        names << u"「"_qs + e.text + u"」"_qs;
    return caption + u"は"_qs + names.join(u"、"_qs) + u"のどれかで入力してください。"_qs;
}

QString FixedChoiceText(const ChoiceList &list, int value)
{
    return ChoiceLists::textOf(list, value);
}

void CodeTable::load(Database &db)
{
    if (m_loaded)
        return;
    m_loaded = true;
    // The table's name is the program's own, checked against the store's code tables.
    Statement st = db.prepare(u"SELECT Code, Namae FROM "_qs + CodeLookups::checkedCodeTable(m_table) + u" ORDER BY Code"_qs);
    bool first = true;
    while (st.step()) {
        const int code = st.column(0).toInt();
        m_names.insert(code, NullToEmpty(st.column(1)));
        if (first)
            m_first = code;
        first = false;
    }
}

int CodeTable::firstCode(Database &db)
{
    load(db);
    return m_first;
}

std::optional<int> CodeTable::find(Database &db, const QString &caption, const QString &text, QString *problem)
{
    load(db);
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    // A text that reads as a number is taken only as a code, and it is never tried as a name: "12"
    // with no row 12 is refused even if some row is named "12".
    if (NumberProblem(caption, typed).isEmpty()) {
        const int code = TypedCode(typed);
        if (m_names.contains(code))
            return code;
        *problem = caption + u" "_qs + typed + u" は登録されていません。"_qs;
        return std::nullopt;
    }
    const QString wanted = comparable(typed);
    std::optional<int> found;
    // Every row is compared, and two rows whose names compare alike refuse the text instead of
    // picking one. The answer therefore does not depend on the hash's iteration order.
    for (auto i = m_names.cbegin(); i != m_names.cend(); ++i) {
        if (comparable(i.value()) != wanted)
            continue;
        if (found) {
            *problem = caption + u"「"_qs + typed + u"」の名前が二つ以上あります。コードで入力してください。"_qs;
            return std::nullopt;
        }
        found = i.key();
    }
    if (!found)
        *problem = caption + u"「"_qs + typed + u"」は登録されていません。"_qs;
    return found;
}

} // namespace MasterCells
