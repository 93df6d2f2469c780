/*
 * Builds a yyyymm key from the date and tests it against the settings' period bounds, both ends
 * inclusive: 15 May 2024 gives 202405.
 */
#include "framework/FiscalYear.h"

#include "framework/OperatingSettings.h"

bool DateInFiscalYear(const QDate &date, const OperatingSettings &settings)
{
    if (!date.isValid())
        return false;
    const int key = date.year() * 100 + date.month();
    return key >= settings.PeriodStart && key <= settings.PeriodEnd;
}
