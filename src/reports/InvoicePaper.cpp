/*
 * Converts the invoice-paper setting between its stored text and InvoiceLayout, and reads setting
 * InvoiceLayoutSetting from zSysFunc. Normalising first lets padded or full-width text match, and
 * a missing, blank or unrecognised row falls back to the form.
 */
#include "reports/InvoicePaper.h"

#include "store/Database.h"
#include "store/Normalisers.h"

QString InvoiceLayoutText(InvoiceLayout layout)
{
    return layout == InvoiceLayout::Plain ? u"白紙A4"_qs : u"専用用紙"_qs;
}

std::optional<InvoiceLayout> InvoiceLayoutOfText(const QString &text)
{
    // Typed with the input method, "白紙Ａ４" means the same.
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed().toUpper();
    // toUpper after NFKC also lets a lower-case "白紙a4" match.
    if (t.isEmpty() || t == InvoiceLayoutText(InvoiceLayout::Form))
        return InvoiceLayout::Form;
    if (t == InvoiceLayoutText(InvoiceLayout::Plain))
        return InvoiceLayout::Plain;
    return std::nullopt;
}

InvoiceLayout ReadInvoiceLayout(Database &db)
{
    const Value v = db.scalar(u"SELECT contents FROM zSysFunc WHERE Code = ?"_qs, {InvoiceLayoutSetting});
    return InvoiceLayoutOfText(NullToEmpty(v)).value_or(InvoiceLayout::Form);
}
