/*
 * Tests ListPager, a window of 15 rows over a list of records. top is the first record shown and
 * highlighted is the cursor row; recordAt and highlightedRecord map a row to a record index, or to
 * -1 past the list's end. The moving methods are expected to return true when the window scrolls
 * and false otherwise.
 */
#include "framework/ListPager.h"

#include <gtest/gtest.h>

namespace {

TEST(ListPagerTest, TwentyRecordsPageDownAndBack)
{
    ListPager p;
    // The lowest top is 20 - 15 + 1 = 6, which keeps one empty row below the last record, and
    // paging down again leaves the window there.
    p.reset(20);
    EXPECT_TRUE(p.pageDown());
    EXPECT_EQ(p.top(), 6); // records 6..19 and one empty row
    EXPECT_EQ(p.recordAt(13), 19);
    EXPECT_EQ(p.recordAt(14), -1);
    EXPECT_FALSE(p.pageDown());
    EXPECT_EQ(p.top(), 6);
    EXPECT_TRUE(p.pageUp());
    EXPECT_EQ(p.top(), 0);
    EXPECT_FALSE(p.pageUp());
}

TEST(ListPagerTest, ArrowKeysScrollAtTheEdges)
{
    ListPager p;
    p.reset(20);
    EXPECT_FALSE(p.up()); // row 0 of the first page: nothing
    EXPECT_EQ(p.highlighted(), 0);
    // The first 14 downs only move the highlight to row 14. The next six each scroll the window by
    // one record until top reaches 6.
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(p.down());
    EXPECT_EQ(p.highlighted(), 14);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(p.down());
    EXPECT_EQ(p.top(), 6);
    EXPECT_FALSE(p.down()); // last row of the last page: nothing
    EXPECT_EQ(p.top(), 6);
    EXPECT_EQ(p.highlighted(), 14);
    // Going back up first moves the highlight to row 0; only the next up scrolls, by one record.
    for (int i = 0; i < 14; ++i)
        p.up();
    EXPECT_EQ(p.highlighted(), 0);
    EXPECT_TRUE(p.up());
    EXPECT_EQ(p.top(), 5);
}

TEST(ListPagerTest, ShortListsNeverScroll)
{
    ListPager p;
    p.reset(3);
    EXPECT_FALSE(p.pageDown());
    EXPECT_EQ(p.top(), 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(p.down());
    // With fewer records than rows nothing scrolls. The highlight may rest on a row past the list,
    // where highlightedRecord is -1, just as it is for an empty list.
    EXPECT_EQ(p.highlighted(), 14); // may rest on an empty row
    EXPECT_EQ(p.highlightedRecord(), -1);
    p.reset(0);
    EXPECT_EQ(p.highlightedRecord(), -1);
}

} // namespace
