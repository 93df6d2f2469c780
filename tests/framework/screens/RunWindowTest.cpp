/*
 * Tests that a RunWindow refuses Escape and close while a Running object made on it is in scope,
 * and accepts them again once that scope ends, whether the work returns or throws.
 */
#include "framework/screens/RunWindow.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A run window whose work is given by the test.
class WorkWindow : public RunWindow
{
public:
    void start(const std::function<void()> &work)
    {
        // The tests expect isRunning to be false once this leaves scope, including when work
        // throws.
        Running running(*this);
        work();
    }
};

struct RunWindowTest : ::testing::Test
{
    // Shown first, so isVisible tells a refused close from an accepted one.
    RunWindowTest() { window.show(); }
    WorkWindow window;
};

TEST_F(RunWindowTest, WhileTheWorkRunsNeitherEscNorCloseEndsTheWindow)
{
    bool sawRunning = false;
    window.start([&] {
        sawRunning = window.isRunning();
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
    });
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(window.isRunning());
    EXPECT_TRUE(window.isVisible());

    // The same key that was refused inside the work now closes the window.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RunWindowTest, WorkThatThrowsLeavesTheWindowFreeToClose)
{
    EXPECT_THROW(window.start([] { throw std::runtime_error("store gone"); }), std::runtime_error);
    EXPECT_FALSE(window.isRunning());
    EXPECT_TRUE(window.close());
}

} // namespace
