/*
 * Moves an office's year stores into an empty server database inside one server transaction.
 * yearStores finds the stores and the working year, either from the year marker and its year
 * folders or from the single unmarked store's company period. MigrateOffice then copies each year
 * in ascending year order, compares per-table figures between file and server, writes the year
 * marker and commits only after every year matched.
 */
#include "store/OfficeMigration.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/ServerOffice.h"
#include "store/StoreCheck.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "store/YearStore.h"

#include <QFileInfo>

#include <map>

namespace {

// The office's year stores by year, and the year the office works in.
std::map<int, QString> yearStores(const QString &dataDir, int &currentYear)
{
    std::map<int, QString> stores;
    if (YearMarkerExists(dataDir)) {
        currentYear = ReadYearMarker(dataDir);
        for (int year : YearFoldersWithStore(dataDir))
            stores[year] = yearDatabasePath(dataDir, year);
        // The marked year must be among the folders holding a store, so the office is refused
        // before the server is touched.
        if (!stores.count(currentYear))
            throw StoreError(StoreCode::CantOpen, yearDatabasePath(dataDir, currentYear),
                             u"年度ファイル NENDO の年度のデータがありません。"_qs);
        return stores;
    }
    const QString single = noMarkerDatabasePath(dataDir);
    if (!QFileInfo(single).isFile())
        throw StoreError(StoreCode::CantOpen, dataDir, u"この事務所のフォルダーにはロンドのデータがありません。"_qs);
    Database db;
    db.open(single, Database::OpenMode::ReadOnly);
    // The year is the first four characters of the company period start read as a number; text not
    // starting with four digits reads as 0 and fails the range check below.
    currentYear = NullToEmpty(db.scalar(u"SELECT SKai FROM Com"_qs)).trimmed().left(4).toInt();
    if (currentYear < 1900 || currentYear > 9998)
        throw StoreError(StoreCode::Format, single, u"会社設定の期首から年度が分かりません。"_qs);
    stores[currentYear] = single;
    return stores;
}

QString figureText(const TableFigures &f)
{
    return u"%1: %2 行, 金額 %3"_qs.arg(f.table).arg(f.rows).arg(f.money.raw());
}

} // namespace

std::vector<MigratedYear> MigrateOffice(const QString &dataDir, const QString &url)
{
    int currentYear = 0;
    const std::map<int, QString> stores = yearStores(dataDir, currentYear);

    Database server;
    server.openServer(url);
    // An existing office, a rondo schema or any y-plus-four-digits schema refuses the target, so
    // no year is merged into earlier data.
    if (ServerOfficeExists(server) || !server.scalar(u"SELECT 1 FROM information_schema.schemata WHERE schema_name "
                                                     "= 'rondo' OR schema_name ~ '^y[0-9]{4}$' LIMIT 1"_qs)
                                           .isNull())
        throw StoreError(StoreCode::CantOpen, url,
                         u"移行先のデータベースは空ではありません（ロンドのデータがあります）。空のデータベースを指定してください。"_qs);

    std::vector<MigratedYear> migrated;
    // One server transaction spans every year; a throw from any year means the commit at the end
    // is never reached.
    Transaction tx(server);
    for (const auto &[year, path] : stores) {
        Database file;
        FinishInterruptedCompaction(path);
        file.open(path);
        CheckYearStore(file);
        file.executeScript(u"BEGIN"_qs); // one state of the file for the copy and its figures
        CreateServerYear(server, year);
        CopyStoreRows(file, server);
        MigratedYear done{year, StoreFigures(file)};
        file.executeScript(u"COMMIT"_qs);
        const std::vector<TableFigures> copied = StoreFigures(server);
        // Figures are compared table by table in the order StoreFigures returns them; the file's
        // figures were taken inside its read transaction, so they describe exactly the state that
        // was copied.
        for (size_t i = 0; i < copied.size(); ++i)
            if (!(copied[i] == done.figures[i]))
                throw StoreError(StoreCode::Corrupt, path,
                                 u"%1年度の移行結果が元のデータと一致しません（元 %2、移行先 %3）。何も移行していません。"_qs
                                     .arg(year)
                                     .arg(figureText(done.figures[i]), figureText(copied[i])));
        migrated.push_back(std::move(done));
    }
    WriteServerYearMarker(server, currentYear);
    tx.commit();
    return migrated;
}
