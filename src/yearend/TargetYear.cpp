/*
 * Lists the years the office can switch to, from the server's database or from the year folders,
 * and switches the target year, rolling back to the previous year when the new year's store fails
 * to open.
 */
#include "yearend/TargetYear.h"

#include "framework/Context.h"
#include "store/Database.h"
#include "store/ServerOffice.h"
#include "store/StoreError.h"
#include "store/YearStore.h"


QList<int> YearsWithStore(const QString &dataDir)
{
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty()) {
        Database db;
        db.openServer(url);
        return ServerYears(db);
    }
    return YearFoldersWithStore(dataDir);
}

void ChangeTargetYear(Context &ctx, int year)
{
    // Kept so that the catch can set the year back before reopening.
    const int previous = ctx.settings.FiscalYear;
    ctx.settings.FiscalYear = year;
    try {
        ReopenYearDatabase(ctx.YearDatabase, ctx.yearStorePlace());
    } catch (const StoreError &) {
        ctx.settings.FiscalYear = previous;
        // If this second reopen throws as well, its StoreError leaves the function in place of the
        // first one.
        ReopenYearDatabase(ctx.YearDatabase, ctx.yearStorePlace());
        throw;
    }
}
