#include "app/LoginPassword.h"
#include "support/TempStore.h"

#include <QFile>
#include <gtest/gtest.h>

using LoginPassword::Check;

TEST(LoginPassword, emptyStoredPasswordAcceptsOnlyAnEmptyAnswer)
{
    EXPECT_EQ(LoginPassword::verify(QString(), QString()), Check::Right);
    EXPECT_EQ(LoginPassword::verify(u" "_qs, QString()), Check::Right);   // stored as one blank
    EXPECT_EQ(LoginPassword::verify(QString(), u"x"_qs), Check::Wrong);
}

TEST(LoginPassword, hashIsSaltedAndVerifies)
{
    const QString h1 = LoginPassword::hash(u"みるく1"_qs);
    const QString h2 = LoginPassword::hash(u"みるく1"_qs);
    EXPECT_TRUE(LoginPassword::isHash(h1));
    EXPECT_NE(h1, h2);                                  // a fresh salt each time
    EXPECT_FALSE(h1.contains(u"みるく1"_qs));
    EXPECT_EQ(LoginPassword::verify(h1, u"みるく1"_qs), Check::Right);
    EXPECT_EQ(LoginPassword::verify(h1, u"みるく2"_qs), Check::Wrong);
    EXPECT_EQ(LoginPassword::verify(h1, QString()), Check::Wrong);
}

TEST(LoginPassword, clearTextOfAnOlderStoreIsRecognisedForReplacement)
{
    EXPECT_EQ(LoginPassword::verify(u"abc"_qs, u"abc"_qs), Check::RightButClearText);
    EXPECT_EQ(LoginPassword::verify(u"abc"_qs, u"ABC"_qs), Check::Wrong);
}

// With the engine's secure delete off (as some builds default), the clear text replaced must
// still be gone from the file, and the connection's setting is left as it was.
TEST(LoginPassword, replacedClearTextLeavesNoTraceInTheFile)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    Database &db = store.db();
    db.executeScript(u"PRAGMA secure_delete = OFF"_qs);
    const QString clear = u"milk-secret-4711"_qs;
    db.execute(u"DELETE FROM zSysFunc WHERE Code = 123"_qs);
    db.execute(u"INSERT INTO zSysFunc (Code, contents) VALUES (123, ?)"_qs, {clear});

    LoginPassword::store(db, clear);

    EXPECT_EQ(db.scalar(u"PRAGMA secure_delete"_qs).toInt(), 0);
    EXPECT_EQ(LoginPassword::verify(db.scalar(u"SELECT contents FROM zSysFunc WHERE Code = 123"_qs).toString(), clear),
              Check::Right);
    db.close();
    QFile f(store.databasePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(clear.toUtf8()));
}
