#include "app/LoginPassword.h"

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
