#pragma once

#include "billing/LedgerRun.h"
#include "billing/RequestProblem.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Database;
struct Context;
struct OperatingSettings;

// Monthly delivery slip generation ("伝票作成"): the standing delivery contracts of a
// closing-day group (or of one customer) become one sales slip per customer and delivery
// day of the billing month, numbered from the office's counter Eig.DurNo. A customer that
// already has a slip line in the month is passed over whole: the run only ever adds slips.
// The ledger run at the end posts the new lines from the run's own table together with the
// lines still waiting for it; the new lines are stored with their flag already cleared. The
// days of a customer's delivery stops (Rusu) deliver nothing: no line of the stopped products,
// and no slip for a day that has nothing left. A one-off day change (Rinji) sets a product's
// quantity of one day, or adds an extra delivery (see DeliveryRule).

struct GenerationRequest
{
    int month = 0;      // billing month 1..12 (the lines' Getudo)
    int closingDay = 0; // 1..31 (31: the calendar month)
    int customer = 0;   // 0: every customer of CustomerClass with this closing day
};

// What the screen (or rondo-batch) follows while a run works. Any callback may be empty;
// one that throws aborts the run, which then rolls back completely.
struct GenerationProgress
{
    std::function<void(int code, const QString &name)> customer; // the customer in work
    std::function<void(int done, int total)> progress;           // customers done of the run's total
    LedgerRunProgress ledger;                                    // the ledger run at the end
};

struct GenerationResult
{
    QDate periodStart;
    QDate periodEnd;
    bool customerFound = true;   // false when a single customer code does not exist
    int customersSelected = 0;
    int customersGenerated = 0;    // customers that got at least one slip written
    int customersPassedOver = 0;   // lines already in the month, or no contract lines
    // Contract lines, but no day of the period gave a slip (the contracts' periods, the stops
    // or the patterns leave nothing): each customer's code and name, in code order.
    struct NamedCustomer
    {
        int code = 0;
        QString name;
    };
    std::vector<NamedCustomer> customersWithoutSlips;
    int slips = 0;
    int lines = 0;
    int linesWithoutProduct = 0;   // contract lines left out: their product does not exist
    int unpricedLines = 0;         // slip lines written at 0 yen: no price for the price level
    int stoppedDays = 0;         // customer days with a delivery left out for a stop (留守止め)
    int firstSlipNumber = 0;     // the counter before the run
    int nextSlipNumber = 0;      // the counter after it
    bool ledgerRunDone = false;
    LedgerRunResult ledger;
    QStringList warnings;        // contract lines that could not be priced (missing product, unknown level)
};

// The billing month with the year field the screen shows before it: a month outside 1..12
// (Month), or a month that does not lie in the fiscal year (Year; GenerationMonthInFiscalYear,
// a year field below 1 lies nowhere). The screen checks it as the cursor leaves the month.
std::optional<RequestProblem> CheckGenerationMonth(int yearField, int month, const OperatingSettings &settings);

// The customer as typed: 0 for all customers, else a customer that exists. A negative code
// stands for what could not be read as a number.
std::optional<RequestProblem> CheckGenerationCustomer(Database &db, int customer);

// Nothing when the request can run, else the first problem in the order of the screen's
// fields: a month outside 1..12, a closing day outside 1..31, a single customer that does not
// exist (CheckGenerationCustomer), a sales office without its row in Eig (the slip counter).
std::optional<RequestProblem> CheckGenerationRequest(Context &ctx, const GenerationRequest &request);

// The run: generates the slips and then runs the ledger run, all in one transaction, so
// that after a failure the store is as before and a new run gives exactly one clean run's
// result. For all customers without any customer of the group nothing is done (no ledger
// run); a single customer that does not exist generates nothing but the ledger run still
// runs. Throws std::invalid_argument with the operator's message (nothing changed) for a
// request that CheckGenerationRequest refuses other than for its customer; StoreError on a
// store failure.
GenerationResult GenerateSlips(Context &ctx, const GenerationRequest &request, const GenerationProgress &progress = {});

// The month the generation screen proposes: today's month while today is before the closing
// day, else the next month; yearField is the month's calendar year (the fiscal year, one
// higher for a month before the fiscal start) as YearOfDate shows it, with eraName the era of
// that month (empty with western years): January 2020 is 令和 2 also in fiscal 2019.
struct GenerationDefaults
{
    int yearField = 0;
    int month = 0;
    QString eraName;
};
GenerationDefaults DefaultGenerationMonth(const QDate &today, const OperatingSettings &settings);

// The screen's range test when the month field is left: yearField × 100 + month must lie
// from PeriodStart to PeriodEnd (yyyymm), the year field read as WesternYearOfYearField reads it.
bool GenerationMonthInFiscalYear(int yearField, int month, const OperatingSettings &settings);
