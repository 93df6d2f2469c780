/*
 * Tests that TranslateTabKey turns Tab into Return and Shift+Tab or Backtab into Up, and hands
 * every other key back unchanged, with or without Shift.
 */
#include "framework/Keys.h"

#include <gtest/gtest.h>

namespace {

TEST(Keys, tabActsAsReturnAndShiftTabAsUp)
{
    EXPECT_EQ(TranslateTabKey(Qt::Key_Tab, Qt::NoModifier), Qt::Key_Return);
    EXPECT_EQ(TranslateTabKey(Qt::Key_Tab, Qt::ShiftModifier), Qt::Key_Up);
    // Backtab maps to Up whether or not Shift is reported with it.
    EXPECT_EQ(TranslateTabKey(Qt::Key_Backtab, Qt::ShiftModifier), Qt::Key_Up);
    EXPECT_EQ(TranslateTabKey(Qt::Key_Backtab, Qt::NoModifier), Qt::Key_Up);
}

TEST(Keys, otherKeysPassUnchanged)
{
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_F1),
                    int(Qt::Key_F6), int(Qt::Key_F10), int(Qt::Key_Escape), int(Qt::Key_A)}) {
        EXPECT_EQ(TranslateTabKey(key, Qt::NoModifier), key);
        EXPECT_EQ(TranslateTabKey(key, Qt::ShiftModifier), key);
    }
}

} // namespace
