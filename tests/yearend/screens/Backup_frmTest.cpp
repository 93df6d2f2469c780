#include "framework/screens/ScreenServices.h"
#include "store/YearStore.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"
#include "yearend/screens/Backup_frm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

class Backup_frmTest : public ::testing::Test
{
protected:
    // Presses 開始 and returns the alert's text (and its icon in `icon`).
    QString start(QStyle::StandardPixmap *icon = nullptr)
    {
        window.endProgram = [this] { ++ended; };
        showActive(&window);
        QString text;
        ModalAnswers answers;
        answerAlert(answers, &text, icon);
        press(Qt::Key_Return);
        EXPECT_TRUE(answers.allUsed());
        return text;
    }

    TempStore store;
    ScreenServices services{store.ctx};
    Backup_frm window{services};
    int ended = 0;
};

} // namespace

TEST_F(Backup_frmTest, WritesTheBackupAndEndsTheProgram)
{
    EXPECT_EQ(window.windowTitle(), u"BackUp"_qs);
    EXPECT_EQ(window.Command->text(), u"開始"_qs);
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    const QString backup = store.dataDir() + u"/2010/back2010.MDB"_qs;
    // It says that the backup worked and where the file is.
    EXPECT_EQ(start(&icon), u"バックアップが終わりました。\nバックアップファイル: "_qs + QDir::toNativeSeparators(backup)
                                + u"\nシステムを一旦終了します。"_qs);
    EXPECT_EQ(icon, QStyle::SP_MessageBoxInformation);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QFileInfo::exists(backup));
}

TEST_F(Backup_frmTest, WithoutTheMarkerItTellsOfTheDeviceAndEndsTheProgram)
{
    ASSERT_TRUE(QFile::remove(store.dataDir() + u"/NENDO"_qs));
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    const QString text = start(&icon);
    EXPECT_TRUE(text.startsWith(u"バックアップできませんでした。\n"_qs)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"バックアップ機器の電源が入っていないか,\nパスの設定が異なります。\nシステムを一旦終了します。"_qs))
        << text.toStdString();
    EXPECT_EQ(icon, QStyle::SP_MessageBoxWarning);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(QFileInfo::exists(store.dataDir() + u"/2010/back2010.MDB"_qs));
}

TEST_F(Backup_frmTest, EscapeOnTheButtonCloses)
{
    showActive(&window);
    EXPECT_EQ(focused(), window.Command);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended, 0);
}

TEST_F(Backup_frmTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("RONDO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDO_SHOTS not set";
    showActive(&window);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(u"Backup_frm.png"_qs)));
}
