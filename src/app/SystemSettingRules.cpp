/*
 * Validates text the settings editor would write into a numbered zSysFunc row. It returns the
 * message to show, or an empty string when the text may be stored. The password row and the
 * invoice paper row are handled first, and among the other rows only the four numeric codes are
 * checked.
 */
#include "app/SystemSettingRules.h"

#include <QRegularExpression>

namespace SystemSettingRules {

bool isNumeric(int code)
{
    return code == ScreenScaleCode || code == PreviewCode || code == InvoicePageHeightCode
           || code == ListPageHeightCode;
}

QString contentsProblem(int code, const QString &contents)
{
    if (code == PasswordCode)
        return u"パスワードはここでは変更できません。\nメニューの「パスワード変更」で変更してください。"_qs;
    if (code == InvoicePaperCode) {
        if (InvoiceLayoutOfText(contents))
            return QString();
        return u"内容に不適切な値です。\n請求書の用紙は「"_qs + InvoiceLayoutText(InvoiceLayout::Form) + u"」か「"_qs
               + InvoiceLayoutText(InvoiceLayout::Plain) + u"」を入力してください。"_qs;
    }
    if (!isNumeric(code))
        return QString();

    // Static, so each pattern is compiled once; decimalNumber accepts "1.25" but rejects ".5" and
    // "1.".
    static const QRegularExpression wholeNumber(u"^[0-9]+$"_qs);
    static const QRegularExpression decimalNumber(u"^[0-9]+(\\.[0-9]+)?$"_qs);
    const QString text = contents.trimmed();
    const QString notANumber = u"内容に不適切な値です。\n"_qs;
    switch (code) {
    case ScreenScaleCode:
        if (text.isEmpty() || decimalNumber.match(text).hasMatch())
            return QString();
        return notANumber + u"0以上の数値（例 1.25）を入力してください。"_qs;
    case PreviewCode:
        if (text.isEmpty() || wholeNumber.match(text).hasMatch())
            return QString();
        return notANumber + u"数値（1 でプレビュー）を入力してください。"_qs;
    default:
        bool fits = false;
        // Only 21 and 23 reach this branch. "0" matches but gives 0, and "99999999999" matches but
        // overflows int, which leaves fits false; both are refused.
        if (wholeNumber.match(text).hasMatch() && text.toInt(&fits) > 0 && fits)
            return QString();
        return notANumber + u"1以上の整数（twip）を入力してください。"_qs;
    }
}

} // namespace SystemSettingRules
