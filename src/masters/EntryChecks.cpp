/*
 * Checks typed numbers against a display picture and a range, and checks notes for line breaks,
 * returning "" or the operator's message. CheckAmount and CheckWholeNumber build on the same
 * NumValCurrency reading and FormatPicture width test that FitsPicture uses.
 */
#include "masters/EntryChecks.h"

#include "framework/NumberPictures.h"
#include "framework/TypedNumbers.h"

#include <algorithm>
#include <optional>

namespace {

QString tooLong(const QString &label)
{
    return label + u"の桁数が多すぎます。"_qs;
}

} // namespace

bool FitsPicture(const QString &typed, const QString &picture)
{
    const std::optional<Currency> value = NumValCurrency(typed);
    // A text that NumValCurrency cannot read fails as well.
    return value && FormatPicture(*value, picture).size() <= picture.size();
}

QString CheckAmount(const QString &typed, const QString &label, const QString &picture)
{
    return FitsPicture(typed, picture) ? QString() : tooLong(label);
}

QString CheckWholeNumber(const QString &typed, const QString &label, long long min, long long max,
                         const QString &picture)
{
    const std::optional<Currency> value = NumValCurrency(typed);
    // An unreadable number gets the same too-long message as one that is wider than the picture.
    if (!value)
        return tooLong(label);
    if (!picture.isEmpty() && FormatPicture(*value, picture).size() > picture.size())
        return tooLong(label);
    const long long whole = value->toWholeYen();
    // Both bounds are inclusive: label "締日" with 0 and 31 refuses 32 with "締日は0～31の範囲で入力してください。".
    if (whole < min || whole > max)
        return label + u"は"_qs + QString::number(min) + u"～"_qs + QString::number(max)
               + u"の範囲で入力してください。"_qs;
    return QString();
}

bool IsOneLineText(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        // Other_Control covers tab, line feed and carriage return. The separator categories catch
        // U+2028 and U+2029.
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
               || c.category() == QChar::Separator_Paragraph;
    });
}
