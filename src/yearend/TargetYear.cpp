#include "yearend/TargetYear.h"

#include "framework/Context.h"
#include "store/StoreError.h"
#include "store/YearStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QList<int> YearsWithStore(const QString &dataDir)
{
    QList<int> years;
    for (const QString &name : QDir(dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int year = name.toInt(&ok);
        if (!ok || year < 1900 || year > 9998 || name != QString::number(year))
            continue;
        if (QFileInfo(yearDatabasePath(dataDir, year)).isFile())
            years << year;
    }
    std::sort(years.begin(), years.end());
    return years;
}

void ChangeTargetYear(Context &ctx, int year)
{
    const int previous = ctx.settings.FiscalYear;
    ctx.settings.FiscalYear = year;
    try {
        ReopenYearDatabase(ctx.YearDatabase, ctx.yearStorePlace());
    } catch (const StoreError &) {
        ctx.settings.FiscalYear = previous;
        ReopenYearDatabase(ctx.YearDatabase, ctx.yearStorePlace());
        throw;
    }
}
