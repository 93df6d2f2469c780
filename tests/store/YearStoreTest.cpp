/*
 * Exercises YearStore: finding the year database under an office folder through the NENDO marker
 * or, without one, in the office folder itself; reading and writing the marker; reopening after
 * the year changes; and compacting. The helpers write raw files and create small store databases
 * with one customer, so each test can lay out its folders by hand in a QTemporaryDir. The
 * Compaction fixture runs each of its cases twice, once with the database in year folder 2010
 * under a marker and once as Master.mdb in the office folder. It checks the files left behind, the
 * content hash and the rows after reopening.
 */
#include "store/Schema.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "store/YearStore.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Returns an empty array when the file can't be opened, so a missing file compares unequal to any
// nonempty expected content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT_TRUE in a void helper returns only from this helper, and the calling test then
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A store database with one customer at path.
void makeDatabase(const QString &path)
{
    Database db;
    db.open(path, Database::OpenMode::CreateIfMissing);
    Schema::create(db);
    // This one customer, code 1, is what the reopen and compaction tests count and look up by
    // name.
    db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {u"山田"_qs});
}

QStringList entries(const QString &dir)
{
    // Gives file names only, sorted by name, so a test can compare a whole folder listing with an
    // expected list.
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(YearStore, MarkerChoosesTheYearFolder)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    Database db;
    // The default TempStore lays out a marker naming 2010, and the returned place and path show
    // that the marker chose the year folder.
    const YearStorePlace place = OpenYearDatabase(db, store.dataDir());
    EXPECT_TRUE(place.yearMarkerPresent);
    EXPECT_EQ(place.fiscalYear, 2010);
    // cleanPath on both sides removes doubled or trailing separators, so only the folders
    // themselves are compared.
    EXPECT_EQ(QDir::cleanPath(db.path()), QDir::cleanPath(store.dataDir() + u"/2010/MASTER.MDB"_qs));
    // The period start stored in Com confirms that the database opened is the one for year 2010.
    EXPECT_EQ(db.scalar(u"SELECT SKai FROM Com"_qs).toString(), u"20100401"_qs);
}

TEST(YearStore, WithoutMarkerTheOfficeFolderDatabaseOpens)
{
    QTemporaryDir dir;
    makeDatabase(dir.filePath(u"Master.mdb"_qs));
    Database db;
    // Without NENDO, the database in the office folder itself opens, and the place reports that no
    // marker was found.
    const YearStorePlace place = OpenYearDatabase(db, dir.path());
    EXPECT_FALSE(place.yearMarkerPresent);
    EXPECT_EQ(db.path(), dir.filePath(u"Master.mdb"_qs));
}

TEST(YearStore, NamesAreFoundWithoutRegardToCase)
{
    {
        QTemporaryDir dir;
        // The marker ends in CRLF, which reading the year must tolerate.
        writeFile(dir.filePath(u"nendo"_qs), "2012\r\n");
        QDir(dir.path()).mkdir(u"2012"_qs);
        makeDatabase(dir.filePath(u"2012/master.mdb"_qs));
        Database db;
        const YearStorePlace place = OpenYearDatabase(db, dir.path());
        EXPECT_TRUE(place.yearMarkerPresent);
        EXPECT_EQ(place.fiscalYear, 2012);
        // db.path() keeps the lowercase spelling that is on disk.
        EXPECT_EQ(db.path(), dir.filePath(u"2012/master.mdb"_qs));
    }
    {
        QTemporaryDir dir;
        makeDatabase(dir.filePath(u"MASTER.MDB"_qs));
        Database db;
        const YearStorePlace place = OpenYearDatabase(db, dir.path());
        EXPECT_FALSE(place.yearMarkerPresent);
        EXPECT_EQ(db.path(), dir.filePath(u"MASTER.MDB"_qs));
    }
}

// The reason names the marker and shows its content as the operator can read it, whatever
// code page wrote it.
TEST(YearStore, ADamagedMarkerIsToldInReadableJapanese)
{
    // Each case pairs raw marker bytes with the text the error description must quote. Unreadable
    // bytes are expected as question marks, and content of blanks only is reported as empty
    // instead of quoted.
    const struct
    {
        QByteArray content;
        const char16_t *shown;
    } cases[] = {
        {QByteArray("\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x90\r\n"), u"「２０１０」"}, // UTF-8
        {QByteArray("\x82\x51\x82\x4f\x82\x50\x82\x4f"), u"「２０１０」"},                      // CP932
        {QByteArray("20\x01\x02"), u"「20??」"},
        {QByteArray(" \r\n"), u"NENDO が空です"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"NENDO"_qs), c.content);
        try {
            // Every case must throw, so reaching the next line means a year was read.
            ReadYearMarker(dir.path());
            ADD_FAILURE() << "no year in " << c.content.toHex().constData();
        } catch (const StoreError &e) {
            EXPECT_TRUE(e.description().startsWith(u"年度ファイル NENDO "_qs)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf16(c.shown))) << e.description().toStdString();
            // The source names the marker file, so the operator can tell which file to look at.
            EXPECT_TRUE(e.source().endsWith(u"NENDO"_qs));
        }
    }
}

TEST(YearStore, RefusesAMarkerThatHoldsNoYearAndAMissingDatabase)
{
    // A path, empty content, non-digits and too many digits must all be refused before anything is
    // created, so the folder still holds only the marker afterwards.
    for (const QByteArray &content : {QByteArray("../../etc"), QByteArray(""), QByteArray("20x0"), QByteArray("99999")}) {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"NENDO"_qs), content);
        Database db;
        EXPECT_THROW(OpenYearDatabase(db, dir.path()), StoreError) << content.constData();
        EXPECT_EQ(entries(dir.path()), QStringList{u"NENDO"_qs}); // nothing created
    }
    // Here the year is valid but its folder is missing. The error's source names the database path
    // that was looked for, and the open must not create the folder.
    QTemporaryDir dir;
    writeFile(dir.filePath(u"NENDO"_qs), "2010");
    Database db;
    try {
        OpenYearDatabase(db, dir.path());
        // FAIL returns from the test at once, so the check after the catch runs only when the open
        // threw.
        FAIL() << "a missing year database must not open";
    } catch (const StoreError &e) {
        EXPECT_TRUE(e.source().endsWith(u"2010/MASTER.MDB"_qs));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"2010"_qs)));
}

TEST(YearStore, ReopenFollowsTheYearTheCallerSet)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    QDir(store.dataDir()).mkdir(u"2011"_qs);
    makeDatabase(store.dataDir() + u"/2011/MASTER.MDB"_qs);
    store.ctx.settings.FiscalYear = 2011;
    // yearStorePlace carries the FiscalYear just set, and the reopen moves YearDatabase to the
    // 2011 file with its one customer.
    ReopenYearDatabase(store.ctx.YearDatabase, store.ctx.yearStorePlace());
    EXPECT_TRUE(store.ctx.YearDatabase.path().endsWith(u"2011/MASTER.MDB"_qs));
    EXPECT_EQ(store.ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 1);

    // Without a marker at start-up, the marker written since names the folder.
    QTemporaryDir dir;
    makeDatabase(dir.filePath(u"Master.mdb"_qs));
    Database db;
    // place records that no marker existed at start-up, yet each reopen with it reads the marker
    // again: it throws while none exists and follows the marker once it has been written.
    const YearStorePlace place = OpenYearDatabase(db, dir.path());
    EXPECT_THROW(ReopenYearDatabase(db, place), StoreError); // no marker now either
    QDir(dir.path()).mkdir(u"2011"_qs);
    makeDatabase(dir.filePath(u"2011/MASTER.MDB"_qs));
    WriteYearMarker(dir.path(), 2011);
    ReopenYearDatabase(db, place);
    EXPECT_EQ(db.path(), dir.filePath(u"2011/MASTER.MDB"_qs));
}

// An office folder with its year database, with the marker (in the year folder 2010) or
// without (Master.mdb in the office folder).
class Compaction : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        folder = dir.path();
        dbPath = dir.filePath(u"Master.mdb"_qs);
        // true puts the database in the year folder named by a marker, and false leaves it as
        // Master.mdb in the office folder; folder and dbPath then point at whichever was made.
        if (GetParam()) {
            WriteYearMarker(dir.path(), 2010);
            QDir(dir.path()).mkdir(u"2010"_qs);
            folder = dir.filePath(u"2010"_qs);
            dbPath = folder + u"/MASTER.MDB"_qs;
        }
        makeDatabase(dbPath);
        Database db;
        db.open(dbPath);
        Transaction tx(db);
        // The 298 rows of 200 characters each, deleted again in the same transaction, leave free
        // pages, so a compacted file must come out smaller.
        for (int i = 2; i < 300; ++i)
            db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (?, ?)"_qs, {i, QString(200, u'x')});
        db.execute(u"DELETE FROM Tor WHERE Code > 1"_qs); // free pages for the compaction
        tx.commit();
    }

    // Joins a name to the folder that holds the database, which is the year folder when a marker
    // is used.
    QString file(const QString &name) const { return folder + u'/' + name; }

    // Another program in the middle of a write: customer 2 added, not committed yet.
    void startWriting(Database &writer) const
    {
        writer.open(dbPath);
        // BEGIN IMMEDIATE takes the write lock at once, so the compaction meets a writer that
        // holds it even before the insert.
        writer.executeScript(u"BEGIN IMMEDIATE"_qs);
        writer.execute(u"INSERT INTO Tor (Code, Namae) VALUES (2, ?)"_qs, {u"田中"_qs});
    }

    // dir removes its folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    QString folder;
    QString dbPath;
};

TEST_P(Compaction, KeepsTheOldFileAsBakAndTheRowsInTheCompactedOne)
{
    // Left-overs of an earlier run.
    writeFile(file(u"MASTERN.MDB"_qs), "half a copy");
    writeFile(file(u"master.bak"_qs), "an old backup");
    // The hash and size are taken before compaction. Equal hashes afterwards for both the backup
    // and the new file show that the rows were kept, and the smaller size shows the file was
    // rewritten.
    const QByteArray content = StoreContentHash(dbPath);
    const qint64 size = QFileInfo(dbPath).size();

    Database db;
    OpenYearDatabase(db, dir.path());
    CompactYearDatabase(db);
    // The compaction leaves db closed, so the rows are read through a fresh OpenYearDatabase
    // below.
    EXPECT_FALSE(db.isOpen());

    // Exactly one .MDB and one .BAK remain: the half copy is gone, and the old backup was replaced
    // rather than added to.
    EXPECT_EQ(entries(folder).filter(u".MDB"_qs, Qt::CaseInsensitive).size()
                  + entries(folder).filter(u".BAK"_qs, Qt::CaseInsensitive).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(file(u"MASTERN.MDB"_qs)));
    EXPECT_EQ(StoreContentHash(file(u"master.bak"_qs)), content); // under the spelling it had
    EXPECT_EQ(StoreContentHash(dbPath), content);
    // The pages freed in SetUp are gone, so the new file is smaller than the old one.
    EXPECT_LT(QFileInfo(dbPath).size(), size);

    Database again;
    OpenYearDatabase(again, dir.path());
    EXPECT_EQ(again.path(), dbPath);
    EXPECT_EQ(again.scalar(u"SELECT Namae FROM Tor WHERE Code = 1"_qs).toString(), u"山田"_qs);
    EXPECT_EQ(again.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 1);
}

// Another program writing while the compaction starts: the compaction waits for its commit,
// and the row it wrote is in the store afterwards.
TEST_P(Compaction, AWriteOfAnotherProgramInTheMiddleIsKept)
{
    Database writer;
    startWriting(writer);

    Database db;
    OpenYearDatabase(db, dir.path());
    // The compaction runs on its own thread because it waits for the writer; the 300 ms sleep lets
    // it start waiting before the commit.
    std::thread compaction([&db] { CompactYearDatabase(db); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writer.executeScript(u"COMMIT"_qs);
    // Joining before the writer closes and before reopening means both connections are finished
    // with the file by the time it is checked.
    compaction.join();
    writer.close();

    Database again;
    OpenYearDatabase(again, dir.path());
    EXPECT_EQ(again.scalar(u"SELECT Namae FROM Tor WHERE Code = 2"_qs).toString(), u"田中"_qs);
    EXPECT_EQ(again.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 2);
}

// A writer that keeps its transaction open longer than the wait: the compaction gives up,
// saying the other program uses the data, and changes nothing; the writer commits as usual.
TEST_P(Compaction, GivesUpOnAWriterThatDoesNotFinish)
{
    Database writer;
    startWriting(writer);
    const qint64 size = QFileInfo(dbPath).size();

    Database db;
    OpenYearDatabase(db, dir.path());
    // A 200 ms limit makes the compaction give up while the writer still holds its transaction.
    db.setWaitLimit(std::chrono::milliseconds(200));
    try {
        CompactYearDatabase(db);
        ADD_FAILURE() << "compacted while another program was writing";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.description(), u"他の端末がデータを使用中です。"_qs);
    }
    // The unchanged size shows that the file was not replaced; the writer's later commit then
    // brings the count to 2.
    EXPECT_EQ(QFileInfo(dbPath).size(), size);
    writer.executeScript(u"COMMIT"_qs);
    writer.close();
    Database again;
    OpenYearDatabase(again, dir.path());
    EXPECT_EQ(again.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 2);
}

// Files as an earlier version's compaction left them when killed between its two renames: no
// store, the store as it was in MASTER.BAK and the compacted copy in MASTERN.MDB. The next
// open finishes the swap; when the copy is no store, it puts MASTER.BAK back instead.
TEST_P(Compaction, AnInterruptedSwapIsFinishedOrUndoneByTheNextOpen)
{
    {
        // Customer 2 makes the store hold two rows, so a count of 2 after reopening shows which
        // file was opened.
        Database db;
        db.open(dbPath);
        db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (2, ?)"_qs, {u"田中"_qs});
    }
    const QByteArray content = StoreContentHash(dbPath);
    const struct
    {
        const char *name;
        bool copySound;
    } cases[] = {{"finished", true}, {"undone", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A kept copy of the store lets each case rebuild the interrupted layout from it; it is
        // removed at the end of the case.
        const QString store = dbPath + u".kept"_qs;
        ASSERT_TRUE(QFile::copy(dbPath, store));
        ASSERT_TRUE(QFile::rename(dbPath, file(u"MASTER.BAK"_qs)));
        if (c.copySound)
            ASSERT_TRUE(QFile::copy(store, file(u"MASTERN.MDB"_qs)));
        else
            writeFile(file(u"MASTERN.MDB"_qs), "half a copy");

        Database db;
        OpenYearDatabase(db, dir.path());
        EXPECT_EQ(db.path(), dbPath);
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(), 2);
        db.close();
        EXPECT_EQ(StoreContentHash(dbPath), content);
        // After finishing, MASTER.BAK stays as the backup. After undoing, the backup has become
        // the store again, and only the broken copy is left.
        EXPECT_EQ(QFileInfo::exists(file(u"MASTER.BAK"_qs)), c.copySound);
        EXPECT_EQ(QFileInfo::exists(file(u"MASTERN.MDB"_qs)), !c.copySound); // a broken copy is left to look at

        // Removing the leftovers lets the next case start from dbPath alone.
        QFile::remove(file(u"MASTER.BAK"_qs));
        QFile::remove(file(u"MASTERN.MDB"_qs));
        QFile::remove(store);
    }
}

// The name generator turns the bool parameter into a readable name for each layout.
INSTANTIATE_TEST_SUITE_P(YearStore, Compaction, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "InTheYearFolder" : "WithoutMarker"; });

TEST(YearStore, AForeignFileIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    WriteYearMarker(dir.path(), 2010);
    QDir(dir.path()).mkdir(u"2010"_qs);
    const QString dbPath = dir.filePath(u"2010/MASTER.MDB"_qs);
    // The length is given so that the embedded zero bytes are kept in the array; the padding then
    // follows them.
    QByteArray foreign("Standard Jet DB\0\0\0 not an SQLite file", 38);
    foreign.append(QByteArray(4096, '\x5a'));
    writeFile(dbPath, foreign);
    writeFile(dir.filePath(u"2010/MASTER.BAK"_qs), "previous backup");

    Database db;
    try {
        OpenYearDatabase(db, dir.path());
        FAIL() << "a foreign file must not open";
    } catch (const StoreError &e) {
        EXPECT_TRUE(e.source().endsWith(u"MASTER.MDB"_qs));
        // The window text puts the source file name before the fixed phrase and a carriage return.
        EXPECT_TRUE(StoreErrorText(e).contains(u"MASTER.MDB でエラーが発生しました。 \r"_qs));
    }
    // Compacting the connection that failed to open must throw as well, and both files must stay
    // byte for byte as they were.
    EXPECT_THROW(CompactYearDatabase(db), StoreError);
    EXPECT_EQ(readAll(dbPath), foreign);
    EXPECT_EQ(readAll(dir.filePath(u"2010/MASTER.BAK"_qs)), QByteArray("previous backup"));
    EXPECT_EQ(entries(dir.filePath(u"2010"_qs)), (QStringList{u"MASTER.BAK"_qs, u"MASTER.MDB"_qs}));
}

TEST(YearStore, ErrorWindowText)
{
    const StoreError e(3343, u"DAO.Workspace"_qs, u"データベース形式を認識できません。"_qs);
    // The text is a fixed prefix, then the number and the source with no space between them, then
    // the fixed phrase, a space and a carriage return, and then the description.
    EXPECT_EQ(StoreErrorText(e),
              u"エラー番号 3343DAO.Workspace でエラーが発生しました。 \rデータベース形式を認識できません。"_qs);
    EXPECT_EQ(StoreErrorTitle(), u"エラー"_qs);
}
