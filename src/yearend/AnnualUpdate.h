#pragma once

#include <QList>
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
    // Start the new year although NewYearStartDoubts finds something: the operator was asked
    // and said yes (rondo-batch: --force).
    bool startAnyway = false;
};

// What makes starting the new year look premature; the window asks, rondo-batch refuses
// without --force.
struct NewYearStartDoubts
{
    // Closing days (other than the run's) whose customers' balances the new year's store does
    // not hold as the old year has them: their annual update has not been run yet (or the old
    // year changed since). Days whose customers all owe nothing are never named.
    QList<int> closingDaysNotCarried;
    // The year being closed has no slip and no payment: it is itself a year just started (the
    // same start run a second time would move the office on another year).
    bool oldYearUnworked = false;

    bool any() const { return !closingDaysNotCarried.isEmpty() || oldYearUnworked; }
    // One line for each doubt, in the operator's words.
    QString text(const AnnualUpdateRequest &request) const;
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
// 1..31 ("締め日が不適切です。"), an old year outside 1900..9997, no store of the old year,
// and a start of a new year that has already started (the marker names it or a later year;
// without a marker, the new store's company period is already in it). A start that an
// earlier run made in the store but could not finish by writing the marker (the marker still
// names the old year) is not refused: the run writes the marker.
QString CheckAnnualUpdate(const QString &dataDir, bool yearMarkerPresent, const AnnualUpdateRequest &request);

// The doubts about starting the new year with this run, as the stores stand before it (the
// run's own closing day counts as carried). Nothing when the request does not start the new
// year. Throws StoreError when a store cannot be read.
NewYearStartDoubts FindNewYearStartDoubts(const QString &dataDir, bool yearMarkerPresent,
                                          const AnnualUpdateRequest &request);

// The run. With yearMarkerPresent false the office's Master.mdb is the old year's store, and
// the marker is never written.
//
// On the server (the office folder's DATABASE.URL) the new year is the schema y<new year> of the
// office's database: made, filled from the old year's schema, carried and (with startNewYear)
// made the office's year in one transaction under the new year's lock, so a failure leaves
// the database as it was and a second run for the same year waits for the first within the
// bounded wait. What follows about files and the lock file holds for store files.
//
// One run at a time per new year: a run waits for another one working on the same new year
// within the bounded wait of the stores (Database::defaultWaitLimit), then gives up with the
// StoreError "他の端末がデータを使用中です。" naming the new store. What CheckAnnualUpdate
// refuses is checked again once the run has its turn, and a start of the new year with
// doubts is refused (std::invalid_argument with their text) unless startAnyway.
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
//  - when it makes the store: the old year's slips and payments are emptied (Dur, Dud, Dny),
//    every ledger amount is set to 0 except in the month rows 101, which are kept, and the
//    work tables of the lists and invoices (Temp, TempUri) are emptied;
//  - ledger headers and month rows of the old store missing in the new one are added (month
//    rows with their brought-forward balance, every other amount 0), Nendo moves to the new
//    year;
//  - each header of the closing day takes the old year's Tto.Zan, and its month rows (not
//    101) bring it forward as Zenkaigaku;
//  - a ledger without a month-0 row gets one, a copy of its fiscal start month row;
//  - with startNewYear: Com.SKai and Com.EKai move on one year (a month end stays a month
//    end), Com.Ki + 1, SyokiZan emptied; a period already in the new year (a start whose marker
//    could not be written) is left alone. Then NENDO is rewritten when the marker is used.
AnnualUpdateResult RunAnnualUpdate(const QString &dataDir, bool yearMarkerPresent, const AnnualUpdateRequest &request);
