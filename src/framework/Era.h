#pragma once

#include <QDate>
#include <QString>
#include <span>

// The Japanese eras the office shows years in. The old rule "year - 1988, H" holds only up
// to 30 April 2019; the table carries each era with its first day, so a date keeps the era
// it fell in (2010 shows as H22, 2026 as R8).
struct Era
{
    QString letter;   // "H", "R": the prefix of a year caption
    QString name;     // 平成, 令和
    QDate firstDay;   // the first day of the era
    int offset = 0;   // western year = era year + offset
};

// Every era of the table, oldest first.
std::span<const Era> Eras();

// The era a date falls in. Dates before the first era of the table are given that era.
const Era &EraOfDate(const QDate &date);

// The era of a fiscal year: the era of the year's first day (the first of its start month).
// A fiscal year is one span, so it keeps one caption: fiscal 2019 from April shows as H31
// even though Reiwa began in its second month; fiscal 2020 shows as R2.
const Era &EraOfFiscalYear(int fiscalYear, int fiscalStartMonth);

// The era by its letter ("H", "R", either case); nullptr when there is none.
const Era *EraByLetter(const QString &letter);

// The era year of a date (2019-04-30 -> 31, 2019-05-01 -> 1); 0 for a date outside the years
// FirstYear..LastYear of Calendar.h or an invalid one.
int EraYear(const QDate &date);

// An entered era year turned back into the western year of the given era (R8 -> 2026); 0 when
// that year would lie outside FirstYear..LastYear (R INT_MAX is 0, never an overflow).
int WesternYear(const Era &era, int eraYear);
