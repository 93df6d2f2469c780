/*
 * Checks the box helpers: byte-limited cutting and copying of line-edit text, selecting all of a
 * box's text, and finding and reading combo entries by their item data.
 */
#include "framework/screens/BoxHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(BoxHelpers, cutToMaxLengthCountsBytes)
{
    QLineEdit box;
    // Ten bytes keep five of these kana, so each counts as two bytes, while ten ASCII letters fit
    // exactly.
    SetMaxBytes(&box, 10);
    box.setText(u"あいうえおかきく"_qs);
    CutToMaxLength(&box);
    EXPECT_EQ(box.text(), u"あいうえお"_qs);
    box.setText(u"abcdefghij"_qs);
    CutToMaxLength(&box);
    EXPECT_EQ(box.text(), u"abcdefghij"_qs);

    // With no byte limit set, cutting keeps all fifteen characters.
    QLineEdit unlimited;
    unlimited.setText(u"あいうえおかきくけこさしすせそ"_qs);
    CutToMaxLength(&unlimited);
    EXPECT_EQ(unlimited.text().size(), 15);
}

TEST(BoxHelpers, copyTextIfEmptyFillsOnlyAnEmptyBox)
{
    QLineEdit source, target;
    SetMaxBytes(&target, 6);
    source.setText(u"山田牛乳店"_qs);
    // A lone space counts as empty, so the copy goes in, cut to six bytes: three kanji.
    target.setText(u" "_qs);
    CopyTextIfEmpty(&source, &target);
    EXPECT_EQ(target.text(), u"山田牛"_qs);
    target.setText(u"既存"_qs);
    CopyTextIfEmpty(&source, &target);
    EXPECT_EQ(target.text(), u"既存"_qs);
}

TEST(BoxHelpers, selectAllText)
{
    QLineEdit box;
    box.setText(u"123"_qs);
    SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), u"123"_qs);
}

TEST(BoxHelpers, comboItemData)
{
    QComboBox box;
    box.addItem(u""_qs, 0);
    box.addItem(u"普通"_qs, 1);
    box.addItem(u"当座"_qs, 2);
    box.addItem(u"当座2"_qs, 2);
    SelectComboByData(&box, 2);
    EXPECT_EQ(box.currentIndex(), 2); // the first entry with that data
    EXPECT_EQ(ComboItemData(&box), 2);
    // Data found in no entry clears the selection, and ComboItemData then reads 0.
    SelectComboByData(&box, 7);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(ComboItemData(&box), 0);
    // Data stored as a qlonglong still matches a plain int search.
    box.addItem(u"長"_qs, QVariant::fromValue<qlonglong>(40000));
    SelectComboByData(&box, 40000);
    EXPECT_EQ(ComboItemData(&box), 40000);
}

} // namespace
