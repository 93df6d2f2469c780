#include "billing/LedgerRun.h"

#include "billing/CustomerLedger.h"
#include "framework/Context.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

struct Group
{
    int office;
    int kind;
    int monthKey;
    int customer;
    int destination;
    int taxFlag;
    Currency amount;
    Currency tax;
};

void say(const LedgerRunProgress &p, const QString &text)
{
    if (p.message)
        p.message(text);
}

// The slip lines with their headers as the run groups them: office, line kind, month key,
// customer, destination, tax flag, amount and tax of each line. A condition on Dud follows.
const QString linesWithHeaders = QStringLiteral(
    "SELECT Dud.EigCode, Dud.Kubun, Dud.Getudo, Dud.TorCode, Dur.NouCode, Dud.ZeiFlag, Dud.UGaku, Dud.Zeigaku "
    "FROM Dur INNER JOIN Dud ON Dur.Dno = Dud.Dno AND Dur.EigCode = Dud.EigCode WHERE ");

// The run over the lines `lines` selects (in the columns of linesWithHeaders): the engine
// groups them, only the group totals are held here, and each group is posted into its
// customer's ledger. Every ledger the groups post into is read at once and written back at
// once. Leaves the lines' flags to the caller.
LedgerRunResult postLines(Context &ctx, const QString &lines, const std::vector<Value> &values,
                          const LedgerRunProgress &progress)
{
    say(progress, QStringLiteral("売上伝票より台帳処理を行います。"));
    say(progress, QStringLiteral("対象の伝票をまとめています。"));
    say(progress, QStringLiteral("商品台帳処理を実行しています。"));
    say(progress, QStringLiteral("得意先台帳処理を実行しています。"));

    std::vector<Group> groups;
    {
        Statement q(ctx.YearDatabase,
                    u"SELECT EigCode, Kubun, Getudo, TorCode, NouCode, ZeiFlag, SUM(UGaku), SUM(Zeigaku) FROM ("_qs
                        + lines
                        + u") Lines GROUP BY EigCode, Kubun, Getudo, TorCode, NouCode, ZeiFlag "
                          u"ORDER BY EigCode, Kubun NULLS FIRST, Getudo NULLS FIRST, TorCode NULLS FIRST, "
                          u"NouCode NULLS FIRST, ZeiFlag NULLS FIRST"_qs);
        q.bindAll(values);
        while (q.step())
            groups.push_back({q.column(0).toInt(), q.column(1).toInt(), q.column(2).toInt(), q.column(3).toInt(),
                              q.column(4).toInt(), q.column(5).toInt(), q.column(6).toCurrency(),
                              q.column(7).toCurrency()});
    }

    LedgerRunResult result;
    const int total = static_cast<int>(groups.size());
    if (total == 0)
        return result;
    CustomerLedger ledger(ctx);
    std::vector<CustomerLedger::LedgerKey> ledgers;
    std::vector<CustomerLedger::TaxMonthKey> taxMonths;
    for (const Group &g : groups) {
        if (g.monthKey < 0 || g.monthKey > 12)
            continue;
        ledgers.push_back({g.customer, g.office});
        if (g.taxFlag == 0)
            taxMonths.push_back({g.customer, g.monthKey, g.office});
    }
    ledger.LoadBook(ledgers, taxMonths);
    if (progress.progress)
        progress.progress(0, total);
    int done = 0;
    for (const Group &g : groups) {
        if (g.monthKey < 0 || g.monthKey > 12) {
            ++result.groupsSkipped; // no month row to post into
        } else {
            LedgerAmounts a;
            ClearLedgerAmounts(a);
            switch (g.kind) {
            case 0: a.Gaku = g.amount; break;
            case 1: a.HGaku = g.amount; break;
            case 2: a.NGaku = g.amount; break;
            case 3: a.KGaku = g.amount; break;
            default: break;
            }
            a.Zeigaku = g.tax;
            // The destination stands in the payment kind's place: it only picks the
            // receipt field of a new ledger's opening payments.
            ledger.PostCustomerMonth(g.customer, g.destination, a, g.monthKey, g.office, g.taxFlag);
            ++result.groups;
        }
        ++done;
        if (progress.progress)
            progress.progress(done, total);
    }
    ledger.WriteBook();
    return result;
}

void checkMonth(int month)
{
    if (month < 0 || month > 12)
        throw std::out_of_range("month key outside 0..12");
}

// Customer and office of every ledger (NouCode 0) matching a condition on TtoD, collected
// before any of them is posted again.
std::vector<std::pair<int, int>> ledgersWhere(Database &db, const QString &condition, int month)
{
    std::vector<std::pair<int, int>> ledgers;
    Statement q(db, QStringLiteral("SELECT DISTINCT TorCode, EigCode FROM TtoD WHERE NouCode = 0 AND ") + condition
                        + QStringLiteral(" ORDER BY TorCode, EigCode"));
    q.bind(1, month);
    while (q.step())
        ledgers.emplace_back(q.column(0).toInt(), q.column(1).toInt());
    return ledgers;
}

// A posting of nothing into the month of each ledger: missing rows and headers are made,
// the chains brought up to date. The ledgers are read and written back at once.
void postNothing(Context &ctx, const std::vector<std::pair<int, int>> &ledgers, int month)
{
    if (ledgers.empty())
        return;
    CustomerLedger ledger(ctx);
    std::vector<CustomerLedger::LedgerKey> keys;
    for (const auto &[customer, office] : ledgers)
        keys.push_back({customer, office});
    ledger.LoadBook(keys, {});
    LedgerAmounts nothing;
    ClearLedgerAmounts(nothing);
    for (const auto &[customer, office] : ledgers)
        ledger.PostCustomerMonth(customer, 0, nothing, month, office, 1);
    ledger.WriteBook();
}

} // namespace

LedgerRunResult RemakeThi(Context &ctx, const QString &aMode, int sThiFlag, const LedgerRunProgress &progress)
{
    if (aMode.compare(QLatin1String("Dud"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("the ledger run works on the slip lines table Dud only");
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    LedgerRunResult result = postLines(ctx, linesWithHeaders + u"Dud.ThiFlag = ?"_qs, {sThiFlag}, progress);
    result.linesCleared = db.execute(QStringLiteral("UPDATE Dud SET ThiFlag = 0 WHERE ThiFlag = ?"), {sThiFlag});
    tx.commit();
    return result;
}

LedgerRunResult PostNewAndWaitingLines(Context &ctx, const QString &newLines, const std::vector<Value> &values,
                                       int newLineCount, const LedgerRunProgress &progress)
{
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    LedgerRunResult result
        = postLines(ctx, linesWithHeaders + u"Dud.ThiFlag = -1 UNION ALL "_qs + newLines, values, progress);
    result.linesCleared = db.execute(QStringLiteral("UPDATE Dud SET ThiFlag = 0 WHERE ThiFlag = -1")) + newLineCount;
    tx.commit();
    return result;
}

LedgerRunResult ActionAfterWork(Context &ctx, int aThiFlag, const LedgerRunProgress &progress)
{
    return RemakeThi(ctx, QStringLiteral("Dud"), aThiFlag, progress);
}

RecalcResult RecalcMonthSales(Context &ctx, int month, const LedgerRunProgress &progress)
{
    checkMonth(month);
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    RecalcResult result;

    result.headersDeleted = db.execute(QStringLiteral("DELETE FROM Tto"));
    db.execute(QStringLiteral("UPDATE TtoD SET Gaku = 0, HGaku = 0, NGaku = 0, KGaku = 0, Zeigaku = 0, KTotal = 0, "
                              "Genkin = 0, Kogite = 0, Furikomi = 0, Tegata = 0, Sousai = 0, Chousei = 0, NTotal = 0 "
                              "WHERE Getudo = ?"),
               {month});
    // The month's lines are posted again together with the lines still waiting, as if the
    // month's lines waited too; afterwards none of them waits.
    const QString again = QStringLiteral("(Dud.Getudo = ? OR Dud.ThiFlag = -1)");
    result.linesFlagged = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Dud WHERE Getudo = ?"), {month}).toInt();
    result.run = postLines(ctx, linesWithHeaders + again, {month}, progress);
    result.run.linesCleared = db.scalar(u"SELECT COUNT(*) FROM Dud WHERE "_qs + again, {month}).toInt();
    db.execute(u"UPDATE Dud SET ThiFlag = 0 WHERE COALESCE(ThiFlag, 1) <> 0 AND "_qs + again, {month});

    // Ledgers without slips in the month: their header (and with it Tto.Zan, the balance the
    // annual update carries) comes back through a posting of nothing, which also re-chains
    // the month just reset.
    const auto orphans = ledgersWhere(db,
                                      QStringLiteral("Getudo = ? AND NOT EXISTS (SELECT 1 FROM Tto WHERE "
                                                     "Tto.TorCode = TtoD.TorCode AND Tto.NouCode = 0 AND "
                                                     "Tto.EigCode = TtoD.EigCode)"),
                                      month);
    postNothing(ctx, orphans, month);
    result.headersRestored = static_cast<int>(orphans.size());
    tx.commit();
    return result;
}

PaymentDeletionResult DeleteMonthPayments(Context &ctx, int month)
{
    checkMonth(month);
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    PaymentDeletionResult result;

    const auto affected = ledgersWhere(db,
                                       QStringLiteral("Getudo = ? AND (Genkin <> 0 OR Kogite <> 0 OR Furikomi <> 0 "
                                                      "OR Tegata <> 0 OR Sousai <> 0 OR Chousei <> 0 OR NTotal <> 0)"),
                                       month);
    result.paymentsDeleted = db.execute(QStringLiteral("DELETE FROM Dny WHERE Getudo = ?"), {month});
    db.execute(QStringLiteral("UPDATE TtoD SET Genkin = 0, Kogite = 0, Furikomi = 0, Tegata = 0, Sousai = 0, "
                              "Chousei = 0, NTotal = 0 WHERE Getudo = ?"),
               {month});
    postNothing(ctx, affected, month);
    result.ledgersUpdated = static_cast<int>(affected.size());
    tx.commit();
    return result;
}
