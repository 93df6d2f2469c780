/*
 * Drives the backup window by key presses against a temporary 2010 store: 開始 writes the year's
 * backup file and ends the program, or warns and still ends it when the year marker is gone, while
 * F4 asks a yes/no question and restores the store from that backup. Answers to modal windows are
 * queued in ModalAnswers before the key that opens them is pressed, and each test then checks that
 * every queued step was used. The restore tests compare store content hashes taken before and
 * after a second customer is added, which shows which version the store holds afterwards.
 */
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/ScreenServices.h"
#include "store/Database.h"
#include "store/YearStore.h"
#include "support/ScreenKeys.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"
#include "yearend/YearBackup.h"
#include "yearend/screens/Backup_frm.h"

#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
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
        // endProgram is replaced by a counter, so the window's end-of-program step is observed as
        // ended going to 1 while the test process keeps running.
        window.endProgram = [this] { ++ended; };
        showActive(&window);
        QString text;
        ModalAnswers answers;
        // The alert's answer is queued before Return is pressed, because the alert opens during
        // that press and must already have a step waiting to read and dismiss it.
        answerAlert(answers, &text, icon);
        press(Qt::Key_Return);
        // allUsed fails the test if no alert appeared, so a press that did nothing is not mistaken
        // for an empty message.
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
    // SP_CustomBase is not a message box icon, so the later check proves the alert set the icon
    // rather than the variable keeping its starting value.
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
    // With the NENDO marker removed the backup cannot be made; the warning ends with the device or
    // path hint and no back2010.MDB is written.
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
    // The 開始 button has the focus on show, so Escape reaches it and closes the window without
    // calling endProgram.
    EXPECT_EQ(focused(), window.Command);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended, 0);
}

namespace {

// A backup of the store with one customer; afterwards a second customer is entered.
class RestoreKeyTest : public Backup_frmTest
{
protected:
    // The backup holds only customer 1 (山田) and the store then gains customer 2 (田中), so backedUp
    // and worked differ and a store hash tells which of the two the store holds. The window is
    // already shown here, so each test can press F4 at once.
    void SetUp() override
    {
        store.db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {u"山田"_qs});
        backup = BackupYearDatabase(store.dataDir(), 2010);
        backedUp = StoreContentHash(store.databasePath());
        store.db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (2, ?)"_qs, {u"田中"_qs});
        worked = StoreContentHash(store.databasePath());
        window.endProgram = [this] { ++ended; };
        showActive(&window);
    }

    QString question() const
    {
        // The expected question names the backup file and its last-modified time to the minute, as
        // read from the file itself.
        return u"データを back2010.MDB（%1 作成）の時に戻しますか？"_qs.arg(
            QFileInfo(backup).lastModified().toString(u"yyyy/MM/dd hh:mm"_qs));
    }

    // Adds a step that keeps the question, checks "いいえ" is selected and answers it.
    static void answer(ModalAnswers &answers, QString *text, bool yes)
    {
        answers.then([=](QWidget *w) {
            // If some other window than the confirmation opens first, the cast gives null and the
            // assertion stops this step.
            auto *confirm = qobject_cast<Confirm_frm *>(w);
            ASSERT_NE(confirm, nullptr) << w->metaObject()->className();
            *text = confirm->Frame->title();
            // The second option (いいえ) starts checked, so a plain Return declines; a yes answer
            // first presses Up to move to the option above it.
            EXPECT_TRUE(confirm->Option[1]->isChecked());
            if (yes)
                press(Qt::Key_Up, Qt::NoModifier, w);
            press(Qt::Key_Return, Qt::NoModifier, w);
        });
    }

    QString backup;
    QByteArray backedUp;
    QByteArray worked;
};

} // namespace

TEST_F(RestoreKeyTest, F4AsksNamingTheFileAndItsDateThenRestoresAndEndsTheProgram)
{
    EXPECT_EQ(window.Restore->text(), u"元に戻す(F4)"_qs);
    QString asked, done;
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    ModalAnswers answers;
    answer(answers, &asked, true);
    answerAlert(answers, &done, &icon);
    press(Qt::Key_F4);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(asked, question());
    EXPECT_TRUE(done.startsWith(u"データを元に戻しました。\n今までのデータは MASTER-"_qs)) << done.toStdString();
    EXPECT_TRUE(done.endsWith(u" として残しています。\nシステムを一旦終了します。"_qs)) << done.toStdString();
    EXPECT_EQ(icon, QStyle::SP_MessageBoxInformation);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(StoreContentHash(store.databasePath()), backedUp);
    // In "…今までのデータは MASTER-… として残しています。" the kept file name is the second space-separated field,
    // so section(' ', 1, 1) picks it out and its hash must equal worked.
    const QString kept = done.section(u' ', 1, 1);
    EXPECT_EQ(StoreContentHash(store.dataDir() + u"/2010/"_qs + kept), worked);
}

TEST_F(RestoreKeyTest, NoLeavesTheStoreAndTheWindow)
{
    QString asked;
    ModalAnswers answers;
    answer(answers, &asked, false);
    press(Qt::Key_F4);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(asked, question());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(StoreContentHash(store.databasePath()), worked);
}

// A backup that is not of this year, or none at all: told, the store as it was, the window
// stays.
TEST_F(RestoreKeyTest, ARefusedRestoreIsToldAndTheWindowStays)
{
    {
        // Moving the backup's SKai to 2011-04-01 makes it a 2011 store, which the restore must
        // refuse; the block ends db before F4 is pressed.
        Database db;
        db.open(backup);
        db.execute(u"UPDATE Com SET SKai = '20110401'"_qs);
    }
    QString asked, told;
    {
        ModalAnswers answers;
        answer(answers, &asked, true);
        answerAlert(answers, &told);
        press(Qt::Key_F4);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(told, u"元に戻せませんでした。データは元のままです。\n"
                    "back2010.MDB は2011年度のデータです。戻せるのは2010年度のデータだけです。"_qs);
    EXPECT_EQ(StoreContentHash(store.databasePath()), worked);

    // With the backup removed, F4 only tells that it is missing, so no question step is queued
    // this time.
    ASSERT_TRUE(QFile::remove(backup));
    ModalAnswers answers;
    answerAlert(answers, &told);
    press(Qt::Key_F4);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(told, u"元に戻すバックアップ back2010.MDB がありません。"_qs);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Backup_frmTest, Screenshot)
{
    // The screenshot is written only when RONDO_SHOTS names a folder.
    const QString folder = qEnvironmentVariable("RONDO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDO_SHOTS not set";
    showActive(&window);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(u"Backup_frm.png"_qs)));
}
