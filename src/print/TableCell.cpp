/*
 * Builds table cells from numbers, turning each value into the plain digits the CSV writes.
 */
#include "print/TableCell.h"

#include "framework/NumberPictures.h"

TableCell PlainCell(long long value, bool blankZero)
{
    // With blankZero a zero becomes an empty cell, which the writers leave blank.
    return {TableCell::Kind::Plain, value == 0 && blankZero ? QString() : QString::number(value)};
}

TableCell CountCell(long long value, bool blankZero)
{
    return {TableCell::Kind::Count, value == 0 && blankZero ? QString() : QString::number(value)};
}

TableCell YenCell(long long yen)
{
    return {TableCell::Kind::Yen, QString::number(yen)};
}

TableCell YenCell(Currency value, int places)
{
    // places 2 gives the picture "0.00", and places 0 or less gives "0".
    const QString picture = places > 0 ? u"0."_qs + QString(places, u'0') : u"0"_qs;
    return {TableCell::Kind::Yen, FormatPicture(value, picture), places};
}

TableCell RateCell(Currency rate)
{
    return {TableCell::Kind::Plain, rate.isZero() ? QString() : TrimStr(rate)};
}
