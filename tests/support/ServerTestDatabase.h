#pragma once

#include <QString>

// The server the tests run against when the environment names one: RONDO_TEST_PG holds the
// URL of a database on a throw-away cluster (see scripts/pg-cluster; ctest starts one for the
// tests labelled pg). Without it every test runs on store files only.
//
// A ServerTestDatabase is a new, empty database on that server for one test, dropped again
// (with any connection still open to it) when it goes.
class ServerTestDatabase
{
public:
    ServerTestDatabase();
    ~ServerTestDatabase();
    ServerTestDatabase(const ServerTestDatabase &) = delete;
    ServerTestDatabase &operator=(const ServerTestDatabase &) = delete;

    // The URL of the new database (no password: the test cluster trusts local connections).
    const QString &url() const { return m_url; }
    const QString &name() const { return m_name; }

    // Whether the tests of this run use the server (RONDO_TEST_PG is set).
    static bool enabled();
    // The URL of the database `name` on the test server.
    static QString urlOf(const QString &name);

private:
    QString m_name;
    QString m_url;
};

// In a test of what only store files do (file names, journals, the backup API): skips it when
// the run is on the server.
#define RONDO_STORE_FILES_ONLY()                                                                    \
    do {                                                                                            \
        if (ServerTestDatabase::enabled())                                                          \
            GTEST_SKIP() << "a test of store files";                                                \
    } while (false)

// In a test of the server engine itself: skips it when the run has no server.
#define RONDO_SERVER_ONLY()                                                                         \
    do {                                                                                            \
        if (!ServerTestDatabase::enabled())                                                         \
            GTEST_SKIP() << "a test of the server engine (RONDO_TEST_PG not set)";                  \
    } while (false)
