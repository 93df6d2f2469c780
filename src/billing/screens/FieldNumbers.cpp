/*
 * Parses typed whole numbers strictly after turning full-width digits to half width, and tests
 * text for blankness.
 */
#include "billing/screens/FieldNumbers.h"

#include "framework/TypedNumbers.h"

std::optional<int> WholeNumberOf(const QString &text)
{
    // trimmed() drops full-width blanks too.
    const QString plain = HalfWidthDigits(text).trimmed();
    if (plain.isEmpty() || plain.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : plain) {
        if (!IsAsciiDigit(c))
            return std::nullopt;
        // Nine digits at most keep value under 1,000,000,000, within an int.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}
