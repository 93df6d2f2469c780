#pragma once

#include <QString>

struct Context;

// Opens the year store of an office folder for rondo-batch: sets ctx.dataDir and runs
// OpenYearDatabase (marker, year folder, MASTER.MDB; without a marker Master.mdb). A
// folder without any store gives a StoreError saying so. The operating settings are read
// by the caller afterwards.
void OpenStoreForBatch(Context &ctx, const QString &dataDir);
