#include "support/TempStore.h"

#include "framework/OperatingSettingsLoader.h"
#include "framework/StoreOpen.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

NewStoreOptions TempStore::defaultOptions()
{
    NewStoreOptions o;
    o.year = 2010;
    o.startMonth = 4;
    o.closingDay = 31;
    o.company = u"ロンド乳業"_qs;
    return o;
}

TempStore::TempStore()
    : TempStore(defaultOptions())
{
}

TempStore::TempStore(const NewStoreOptions &options)
    : m_options(options)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    ctx.dataDir = m_dir.path();
    if (ServerTestDatabase::enabled()) {
        m_server = std::make_unique<ServerTestDatabase>();
        QFile url(QDir(ctx.dataDir).filePath(u"DATABASE.URL"_qs));
        if (!url.open(QIODevice::WriteOnly) || url.write(m_server->url().toUtf8() + "\n") < 0)
            throw std::runtime_error("cannot write DATABASE.URL");
    }
    m_databasePath = StoreInit::create(ctx.dataDir, options);
    OpenYearStore(ctx);
    // A throw-away store needs no flush to the disk on every commit; this keeps tests
    // quick on a busy machine and changes nothing else.
    ctx.YearDatabase.setDurable(false);
    LoadOperatingSettings(ctx);
}

TempStore::~TempStore()
{
    ctx.YearDatabase.close(); // before the database is dropped
}
