#pragma once

#include "framework/OperatingSettings.h"
#include "store/Database.h"
#include "store/YearStore.h"

#include <QString>

// Everything a run of the office program works on: the folder it runs in (holding the year
// marker and the year folders), the single open year database and the operating settings.
// Start-up builds one and passes it on; tests and rondo-batch build their own.
struct Context
{
    QString dataDir;
    bool YearMarkerPresent = false;
    Database YearDatabase;
    OperatingSettings settings;

    // The place of the open year database, for the year-store functions.
    YearStorePlace yearStorePlace() const { return {dataDir, YearMarkerPresent, settings.FiscalYear}; }
};
