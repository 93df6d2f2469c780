#pragma once

#include <QString>

struct Context;

// Start-up: opens the year store of ctx.dataDir (marker, year folder, MASTER.MDB; without
// a marker Master.mdb) into ctx.YearDatabase and sets YearMarkerPresent and, with a
// marker, settings.FiscalYear. The operating settings are read afterwards by
// LoadOperatingSettings. Throws StoreError naming the file.
void OpenYearStore(Context &ctx);

// rondo-batch: sets ctx.dataDir, opens its year store as OpenYearStore does and reads the
// operating settings. A folder without any store gives a StoreError saying so.
void OpenStoreForBatch(Context &ctx, const QString &dataDir);
