#pragma once

#include <QString>

// The annual update ("年次更新"): the next fiscal year's store is made from the year being
// closed, and the customers of one closing-day group carry their closing balance into it.
// The office runs it once per closing day (the 10th, the 20th, month end ...); the first run
// makes the new year folder and store, later runs find the store and add only what is still
// missing there. The last run may start the new year: the company period moves on a year,
// the opening balances (SyokiZan) are emptied and the year marker names the new year.
//
// Files, all under the office folder: the old year's store <old>/MASTER.MDB (without a year
// marker the office's Master.mdb), the new store <old + 1>/MASTER.MDB, the marker NENDO.

struct AnnualUpdateRequest
{
    int oldYear = 0;           // the year being closed; the new year is oldYear + 1
    int closingDay = 0;        // 1..31: the group whose balances this run carries
    bool startNewYear = false; // "実行後に新年度でスタート"
};

struct AnnualUpdateResult
{
    int newYear = 0;
    QString storePath;           // the new year's MASTER.MDB
    bool storeCreated = false;   // this run made the new store
    int headersAdded = 0;        // ledger headers (Tto) still missing in the new store
    int monthRowsAdded = 0;      // ledger month rows (TtoD) still missing in the new store
    int balancesCarried = 0;     // headers of the closing day given their old closing balance
    int openingRowsAdded = 0;    // month-0 rows made from the fiscal start month
    bool newYearStarted = false; // the company period was moved on by this run
    bool markerWritten = false;  // NENDO now names the new year
};

// A one-line reason why the run cannot start, or "" when it can: a closing day outside
// 1..31 ("締め日が不適切です。"), an old year outside 1900..9997, no store of the old year.
QString CheckAnnualUpdate(const QString &dataDir, bool yearMarkerPresent, const AnnualUpdateRequest &request);

// The run. With yearMarkerPresent false the office's Master.mdb is the old year's store, and
// the marker is never written.
//
// The new store is made through the SQLite backup API under a work name, compacted, and
// moved into place only after the run committed; on an existing store every write of the run is one
// transaction. So a failure leaves the new store exactly as it was before the run (or
// absent) and throws: std::invalid_argument for what CheckAnnualUpdate refuses or a company
// period that is no date, StoreError for a folder or file that cannot be made and for any
// engine error. The old year's store is only read. Both stores are checked as every open
// checks a store (CheckYearStore) before anything is made or written: a foreign or
// incomplete file is refused with a StoreError naming it, a store of an earlier version is
// brought up to date.
//
// What the run writes into the new store, in this order:
//  - when it makes the store: the old year's slips and payments are emptied (Dur, Dud, Dny)
//    and every ledger amount is set to 0 except in the month rows 101, which are kept;
//  - ledger headers and month rows of the old store missing in the new one are added (month
//    rows with their brought-forward balance, every other amount 0), Nendo moves to the new
//    year;
//  - each header of the closing day takes the old year's Tto.Zan, and its month rows (not
//    101) bring it forward as Zenkaigaku;
//  - a ledger without a month-0 row gets one, a copy of its fiscal start month row;
//  - with startNewYear: Com.SKai and Com.EKai move on one year (a month end stays a month
//    end), Com.Ki + 1, SyokiZan emptied; a period already in the new year is left alone, so a
//    repeated start does not move it twice. Then NENDO is rewritten when the marker is used.
AnnualUpdateResult RunAnnualUpdate(const QString &dataDir, bool yearMarkerPresent, const AnnualUpdateRequest &request);
