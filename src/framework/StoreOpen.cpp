/*
 * Opens the year database, either at start-up or for a batch run. On the batch path, a local
 * folder is first checked to exist and to hold some store; then the store is opened and the
 * operating settings are loaded, in that order.
 */
#include "framework/StoreOpen.h"

#include "framework/Context.h"
#include "framework/OperatingSettingsLoader.h"
#include "store/ServerOffice.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"
#include "store/YearStore.h"

#include <QFileInfo>

void OpenYearStore(Context &ctx)
{
    const YearStorePlace place = OpenYearDatabase(ctx.YearDatabase, ctx.dataDir);
    ctx.YearMarkerPresent = place.yearMarkerPresent;
    // Without a year marker, the FiscalYear already in the settings is kept.
    if (place.yearMarkerPresent)
        ctx.settings.FiscalYear = place.fiscalYear;
}

void OpenStoreForBatch(Context &ctx, const QString &dataDir)
{
    ctx.dataDir = dataDir;
    // A server URL skips both folder checks.
    if (!IsServerUrl(dataDir)) {
        if (!QFileInfo(dataDir).isDir())
            throw StoreError(StoreCode::CantOpen, dataDir, u"no such folder"_qs);
        if (!YearMarkerExists(dataDir) && FindFileNoCase(dataDir, u"Master.mdb"_qs).isEmpty()
            && OfficeServerUrl(dataDir).isEmpty())
            throw StoreError(StoreCode::CantOpen, dataDir,
                             u"no year store here (neither NENDO, Master.mdb nor DATABASE.URL); create one with "
                             "rondo-batch init"_qs);
    }
    OpenYearStore(ctx);
    LoadOperatingSettings(ctx);
}
