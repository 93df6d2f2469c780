#include "app/screens/ProgramLocale.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A standard message box (the company screen's "会社は削除できません｡" is one) speaks
// Japanese and carries the program's name once the program's locale is installed.
TEST(ProgramLocale, StandardBoxesSpeakJapaneseUnderTheProgramsName)
{
    const QString displayName = QApplication::applicationDisplayName();
    QTranslator *translator = InstallProgramLocale(*qApp);
    ASSERT_NE(translator, nullptr) << "qtbase_ja missing: scripts/install-deps installs qt6-translations-l10n";
    EXPECT_EQ(QApplication::applicationDisplayName(), u"ロンド"_qs);

    QMessageBox box(QMessageBox::NoIcon, QString(), u"会社は削除できません｡"_qs, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"キャンセル"_qs);
    QMessageBox question(QMessageBox::Question, QString(), u"削除しますか？"_qs, QMessageBox::Yes | QMessageBox::No);
    EXPECT_NE(question.button(QMessageBox::Yes)->text(), u"&Yes"_qs);
    EXPECT_NE(question.button(QMessageBox::No)->text(), u"&No"_qs);

    QApplication::removeTranslator(translator);
    delete translator;
    QApplication::setApplicationDisplayName(displayName);
}

} // namespace
