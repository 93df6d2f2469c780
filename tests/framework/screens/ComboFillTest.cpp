/*
 * Checks filling combo boxes from fixed choice lists, from store tables and from a query. The item
 * data holds each entry's code, so a stored value can be selected and read back with the box
 * helpers.
 */
#include "framework/screens/ComboFill.h"
#include "framework/ChoiceLists.h"
#include "framework/screens/BoxHelpers.h"
#include "support/TempStore.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TEST(ComboFillTest, FixedListsSelectTheirFirstEntryAndShowStoredValues)
{
    QComboBox box;
    FillFixedList(&box, ChoiceLists::RoundingList());
    EXPECT_EQ(box.currentIndex(), 0);
    SelectComboByData(&box, 3);
    EXPECT_EQ(box.currentText(), u"切り上げ"_qs);
    // Neither 0 nor 9 is the data of a rounding entry, so selecting either leaves no current
    // entry.
    for (int stored : {0, 9}) {
        SelectComboByData(&box, stored);
        EXPECT_EQ(box.currentIndex(), -1) << stored;
    }

    // Refilling replaces the rounding entries; in the deposit kinds each entry's data equals its
    // index, 0 to 2.
    FillFixedList(&box, ChoiceLists::DepositKindList());
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(ComboItemData(&box), 0);
    box.setCurrentIndex(2);
    EXPECT_EQ(ComboItemData(&box), 2);
}

TEST(ComboFillTest, ListsFromTheStore)
{
    TempStore store;
    Database &db = store.db();
    db.execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, '本'), (2, '個')"_qs);
    db.execute(u"INSERT INTO Tor (Code, TbnCode, kana, Namae) VALUES (1, 1, 'ﾔ', '山田'), (2, 1, 'ｱ', '青木')"_qs);
    QComboBox box;
    FillUnitCombo(&box, db);
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentText(), u"本"_qs);
    // Customers are listed by kana, so 'ｱ' 青木 comes before 'ﾔ' 山田, with the customer code as data.
    FillCustomerCombo(0, &box, db);
    EXPECT_EQ(box.itemText(0), u"青木"_qs);
    EXPECT_EQ(box.itemData(0).toInt(), 2);
    FillCustomerClassCombo(&box, db);
    EXPECT_EQ(box.currentText(), u"通常"_qs);

    // Given a code, only that row is listed and selected; a code with no row leaves the box empty
    // with nothing selected.
    FillComboWithName(&box, db, u"Tni"_qs, 2);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.currentText(), u"個"_qs);
    EXPECT_EQ(ComboItemData(&box), 2);
    FillComboWithName(&box, db, u"Tni"_qs, 7);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentIndex(), -1);

    // The bound value 5 is above both unit codes, so the query returns no row.
    FillComboFromQuery(&box, db, u"SELECT Code, Namae FROM Tni WHERE Code > ?"_qs, {5}, u"Namae"_qs, u"Code"_qs);
    EXPECT_EQ(box.currentIndex(), -1); // no row: no entry
}

} // namespace
