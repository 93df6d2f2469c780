#pragma once

#include <QDate>

struct OperatingSettings;

// Whether a date lies in the fiscal year of the settings: its month from PeriodStart to
// PeriodEnd (yyyymm). False for an invalid date.
bool DateInFiscalYear(const QDate &date, const OperatingSettings &settings);
