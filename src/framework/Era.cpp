/*
 * Keeps the era table as a function-local static built once, oldest era first. EraOfDate scans
 * from the newest era back and takes the first whose first day is on or before the date, so
 * 2019-04-30 falls before Reiwa's first day and gets Heisei (2019 - 1988 = 31). EraOfFiscalYear,
 * EraYear and WesternYear all build on this table.
 */
#include "framework/Era.h"

#include "framework/Calendar.h"

#include <array>

namespace {

const std::array<Era, 2> &eras()
{
    static const std::array<Era, 2> table{{
        {QStringLiteral("H"), QStringLiteral("平成"), QDate(1989, 1, 8), 1988},
        {QStringLiteral("R"), QStringLiteral("令和"), QDate(2019, 5, 1), 2018},
    }};
    return table;
}

} // namespace

std::span<const Era> Eras()
{
    return eras();
}

const Era &EraOfDate(const QDate &date)
{
    const auto &table = eras();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (date >= it->firstDay)
            return *it;
    }
    // Dates before every first day fall through to the oldest era.
    return table.front();
}

const Era &EraOfFiscalYear(int fiscalYear, int fiscalStartMonth)
{
    // A start month outside 1..12 is read as January.
    const int month = (fiscalStartMonth >= 1 && fiscalStartMonth <= 12) ? fiscalStartMonth : 1;
    return EraOfDate(QDate(fiscalYear, month, 1));
}

const Era *EraByLetter(const QString &letter)
{
    for (const Era &era : eras()) {
        // The letter is trimmed and compared without case, so " r" finds Reiwa.
        if (era.letter.compare(letter.trimmed(), Qt::CaseInsensitive) == 0)
            return &era;
    }
    return nullptr;
}

int EraYear(const QDate &date)
{
    if (!date.isValid() || date.year() < FirstYear || date.year() > LastYear)
        return 0;
    return date.year() - EraOfDate(date).offset;
}

int WesternYear(const Era &era, int eraYear)
{
    // The sum is taken in long long so a huge era year cannot overflow: R8 is 8 + 2018 = 2026.
    const long long year = static_cast<long long>(eraYear) + era.offset;
    return year >= FirstYear && year <= LastYear ? static_cast<int>(year) : 0;
}
