/*
 * Checks the pattern list: each row shows a pattern's code, per-day counts read from its KohaiType
 * digits and their total, and the keys move the highlight and pick a code.
 */
#include "framework/screens/LactPatHelp_frm.h"
#include "framework/screens/ScreenServices.h"
#include "support/TempStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LactPatHelpFrmTest, WeekdaysSumAndPick)
{
    TempStore store;
    ScreenServices services(store.ctx);
    store.db().execute(u"INSERT INTO Pat (Code, KohaiType) VALUES (1, '01020000000000'), (2, '00000000000003')"_qs);
    LactPatHelp_frm &list = services.patternHelp();
    list.init(u"Pat"_qs);
    list.show();
    EXPECT_EQ(list.windowTitle().trimmed(), u"戸配パターン一覧"_qs);
    EXPECT_EQ(list.hCode[0]->text(), u"1"_qs);
    // Pattern 1's string starts 01 02 00, shown as 1, 2 and 0, and the total column sums them to
    // 3.
    EXPECT_EQ(list.hNichi(0)->text(), u"1"_qs);
    EXPECT_EQ(list.hGetu(0)->text(), u"2"_qs);
    EXPECT_EQ(list.hDo(0)->text(), u"0"_qs);
    EXPECT_EQ(list.hKei[0]->text(), u"3"_qs);
    // Here the highlighted row is light yellow rather than black as in the customer list; the
    // other rows are blue.
    EXPECT_EQ(list.hCode[0]->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(list.hCode[1]->palette().color(QPalette::Window), QColor(Qt::blue));

    // This key event carries only text and no key code.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, u"x"_qs);
    QApplication::sendEvent(list.kana, &typed);
    EXPECT_EQ(list.kana->text(), QString()); // typed text has no effect
    // Down moves to pattern 2, and Return returns its code.
    QTest::keyClick(list.kana, Qt::Key_Down);
    QTest::keyClick(list.kana, Qt::Key_Return);
    EXPECT_TRUE(list.ReceiveFlg);
    EXPECT_EQ(list.ReceiveValue, u"2"_qs);
}

} // namespace
