#pragma once

#include "store/Currency.h"

#include <QString>

// The operating settings: read from the company record, the offices and the system settings
// at start-up (or by rondo-batch when it opens a store) and read by every operation.
// They live in the Context, never in globals.
struct OperatingSettings
{
    Currency TaxRate;              // percent, from Com.Zeiritu
    int FiscalStartMonth = 4;      // Com.sTuki
    int FiscalEndMonth = 3;        // start + 11, wrapped into 1..12
    int FiscalYear = 0;            // first four characters of the trimmed Com.SKai
    int PeriodStart = 0;           // first six characters of the trimmed Com.SKai (yyyymm)
    int PeriodEnd = 0;             // first six characters of the trimmed Com.EKai
    int EraDisplay = 0;            // 1: years shown as Japanese era years
    int ClosingDay = 0;            // Com.Sime
    int CustomerClass = 1;         // Tor.TbnCode of the customers worked on: 1, set again by the
                                   // screens that pick or run over customers; generation, payments,
                                   // invoices, lists and the customer lookups read it
    int SalesOfficeCode = 0;       // Eig.Code of the current office; 0 without offices
    QString SalesOfficeName;       // Eig.Namae of the current office
    QString LoginPassword;         // zSysFunc 123 as stored: a salted hash (or an old clear text)
    double ScreenScale = 1.0;      // zSysFunc 1; 0 or empty counts as 1 (a display factor, not money)
    bool PreviewMode = false;      // zSysFunc 2 is "1": reports go to the preview
    QString CurrentTable;          // set by the menu before opening a shared screen
};
