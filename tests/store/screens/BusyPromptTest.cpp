/*
 * Tests the busy prompt that lets the operator retry or cancel while another connection holds the
 * write lock. One test holds BEGIN IMMEDIATE on a second connection, installs the prompt and lets
 * ModalAnswers press keys on each message box in turn; the others call AskRetryWhileBusy directly.
 * The box text starts with the busy message and then a name for the store on its own line.
 */
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "store/screens/BusyPrompt.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QDir>
#include <QMessageBox>
#include <gtest/gtest.h>

using ScreenKeys::ModalAnswers;

// Another workstation writes: the operator is told and chooses 再試行 (Return) and then
// 取消 (Esc); the run then fails as busy and nothing is written.
TEST(BusyPrompt, OperatorRetriesThenCancels)
{
    TempStore store;
    // A short wait limit makes each lock attempt give up quickly and show the prompt, which keeps
    // the test fast.
    store.db().setWaitLimit(std::chrono::milliseconds(50));
    Database other;
    other.open(store.databasePath());
    other.executeScript(u"BEGIN IMMEDIATE"_qs);
    InstallBusyPrompt();

    QStringList texts;
    ModalAnswers answers;
    // answer(key) makes a handler that records the box text and presses key. texts is captured by
    // reference, so both handlers append to the same list.
    const auto answer = [&](int key) {
        return [&texts, key](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr) << w->metaObject()->className();
            texts << box->text();
            ScreenKeys::press(key, Qt::NoModifier, box);
        };
    };
    // Answers are used in order, one per modal box: Return retries once, and then Escape cancels,
    // which makes the run throw.
    answers.then(answer(Qt::Key_Return)).then(answer(Qt::Key_Escape));
    try {
        Transaction tx(store.db());
        store.db().execute(u"INSERT INTO Tor (Code) VALUES (1)"_qs);
        tx.commit();
        ADD_FAILURE() << "the run went through although another workstation writes";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.description(), u"他の端末がデータを使用中です。"_qs);
    }
    // The prompt is cleared before the rollback, so it plays no part in later tests in the same
    // process.
    Database::setBusyPrompt({});
    other.executeScript(u"ROLLBACK"_qs);

    EXPECT_TRUE(answers.allUsed());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(u"他の端末がデータを使用中です。\nMASTER.MDB\n"_qs)) << texts[0].toStdString();
    // A count of 0 shows that the cancelled transaction wrote nothing.
    EXPECT_EQ(store.db().scalar(u"SELECT count(*) FROM Tor"_qs).toInt(), 0);
}

// On a server the window names the office's database, not the URL with its user and host.
TEST(BusyPrompt, AServerIsNamedByItsDatabase)
{
    QString text;
    ModalAnswers answers;
    answers.then([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr) << w->metaObject()->className();
        text = box->text();
        ScreenKeys::press(Qt::Key_Escape, Qt::NoModifier, box);
    });
    // Escape gives false, which means no retry; only the database name from the URL may appear in
    // the text.
    EXPECT_FALSE(AskRetryWhileBusy(u"postgresql://dbhost/rondo_office?user=clerk"_qs));
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(text.startsWith(u"他の端末がデータを使用中です。\nrondo_office\n"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"clerk"_qs));
}

TEST(BusyPrompt, Screenshot)
{
    // The test is skipped unless RONDO_SHOTS names a folder; the box is saved there as busy.png
    // before Escape closes it.
    const QString folder = qEnvironmentVariable("RONDO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDO_SHOTS not set";
    QDir().mkpath(folder);
    ModalAnswers answers;
    answers.then([&](QWidget *w) {
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(u"busy.png"_qs)));
        ScreenKeys::press(Qt::Key_Escape, Qt::NoModifier, w);
    });
    EXPECT_FALSE(AskRetryWhileBusy(u"/srv/rondo/2026/MASTER.MDB"_qs));
    EXPECT_TRUE(answers.allUsed());
}
