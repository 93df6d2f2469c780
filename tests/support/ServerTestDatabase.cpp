#include "support/ServerTestDatabase.h"

#include "store/Database.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>
#include <stdexcept>

namespace {

QString serverUrl()
{
    return qEnvironmentVariable("RONDO_TEST_PG");
}

// Drops the database even while a connection (a rondo-batch that a test killed) is open.
void drop(const QString &name)
{
    Database admin;
    admin.openServer(serverUrl());
    admin.executeScript(u"DROP DATABASE IF EXISTS "_qs + name + u" WITH (FORCE)"_qs);
}

} // namespace

bool ServerTestDatabase::enabled()
{
    return !serverUrl().isEmpty();
}

QString ServerTestDatabase::urlOf(const QString &name)
{
    // postgresql://[user@][host][/database][?options]: the database part is replaced.
    const QString url = serverUrl();
    const int authority = url.indexOf(u"://"_qs) + 3;
    int path = url.indexOf(u'/', authority);
    const int query = url.indexOf(u'?', authority);
    if (path < 0 || (query >= 0 && path > query))
        path = query < 0 ? url.size() : query;
    return url.left(path) + u'/' + name + (query < 0 ? QString() : url.mid(query));
}

ServerTestDatabase::ServerTestDatabase()
{
    if (!enabled())
        throw std::logic_error("RONDO_TEST_PG is not set");
    static std::atomic<int> made{0};
    m_name = u"rondo_t%1_%2"_qs.arg(QCoreApplication::applicationPid()).arg(++made);
    drop(m_name); // left by an earlier process of the same number that was killed
    Database admin;
    admin.openServer(serverUrl());
    admin.executeScript(u"CREATE DATABASE "_qs + m_name + u" TEMPLATE template0 STRATEGY file_copy"_qs);
    m_url = urlOf(m_name);
}

ServerTestDatabase::~ServerTestDatabase()
{
    try {
        drop(m_name);
    } catch (...) {
        // The cluster is thrown away after the run anyway.
    }
}
