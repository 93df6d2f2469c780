#include "billing/screens/FieldNumbers.h"

std::optional<int> WholeNumberOf(const QString &text)
{
    // NFKC turns full-width digits and blanks into their half-width forms.
    const QString plain = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (plain.isEmpty() || plain.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : plain) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool IsBlank(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).trimmed().isEmpty();
}
