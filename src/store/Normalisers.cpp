/*
 * Turns stored values into screen values and back: Null reads as "" or 0, empty text is stored as
 * one blank, and dates become date values or a blank.
 */
#include "store/Normalisers.h"

QString NullToEmpty(const Value &v)
{
    return v.isNull() ? QString() : v.toString();
}

Value NullToZero(const Value &v)
{
    return v.isNull() ? Value(0) : v;
}

QString EmptyToSpace(const QString &text)
{
    return text.isEmpty() ? u" "_qs : text;
}

Value DateOrSpace(const Value &v)
{
    if (!v.isText())
        return Value(u" "_qs);
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s, Qt::ISODate);
    // The slash form with an unpadded month and day is tried after ISO; text matching neither
    // gives a blank.
    if (!d.isValid())
        d = QDate::fromString(s, u"yyyy/M/d"_qs);
    return DateOrSpace(d);
}

Value DateOrSpace(const QDate &d)
{
    return d.isValid() ? Value(d) : Value(u" "_qs);
}
