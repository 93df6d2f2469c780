#include "masters/CompanyMaster.h"

#include <QDate>

QString FiscalStartCheck::message() const
{
    switch (status) {
    case Malformed:
        return u"開始会計期間の年度設定が間違ってます。"_qs;
    case OtherYear:
        return u"ここで、対象年度は変更できません。"_qs;
    case Ok:
        break;
    }
    return QString();
}

FiscalStartCheck CheckFiscalStart(const QString &start, int fiscalYear, int closingDay)
{
    FiscalStartCheck check;
    const QString text = start.trimmed();
    if (text.size() != 8)
        return check;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return check;
    const int year = text.left(4).toInt();
    const int month = text.mid(4, 2).toInt();
    const int day = text.mid(6, 2).toInt();
    // A day that the month does not have (20100231) would give no period end; it is as
    // wrong as a 13th month.
    const QDate date(year, month, day);
    if (!date.isValid())
        return check;
    if (year != fiscalYear) {
        check.status = FiscalStartCheck::OtherYear;
        return check;
    }
    check.status = FiscalStartCheck::Ok;
    check.startMonth = closingDay < day ? month % 12 + 1 : month;
    const QDate end = date.addYears(1).addDays(-1);
    check.end = end.toString(u"yyyyMMdd"_qs);
    check.endMonth = end.month();
    return check;
}

QString RegistrationNumberCheck::message() const
{
    return ok ? QString() : u"登録番号は「T」と13桁の数字で入力してください。"_qs;
}

RegistrationNumberCheck CheckRegistrationNumber(const QString &typed)
{
    RegistrationNumberCheck check;
    QString text;
    for (QChar c : typed) {
        // Full-width ASCII (U+FF01..U+FF5E) and the ideographic space to their half-width forms.
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFF01 + 0x21);
        else if (c.unicode() == 0x3000)
            c = u' ';
        text += c;
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        check.ok = true;
        return check;
    }
    if (text.front() == u't')
        text.front() = u'T';
    if (text.size() != 14 || text.front() != u'T')
        return check;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return check;
    check.ok = true;
    check.number = text;
    return check;
}
