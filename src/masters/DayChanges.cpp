/*
 * Reads, checks, saves and deletes one-off day changes in table Rinji, keyed by customer, date and
 * product. Both readers share changeColumns and readChange, so the SELECT order and the column
 * indices must stay aligned. SaveDayChange runs CheckDayChange, its deletes and its insert in one
 * transaction, deleting before inserting so the key never holds two rows.
 */
#include "masters/DayChanges.h"

#include "framework/FiscalYear.h"
#include "framework/OperatingSettings.h"
#include "framework/ShiftJis.h"
#include "masters/EntryChecks.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <stdexcept>

namespace {

// The trailing space lets each caller append its WHERE clause directly.
const QString changeColumns = QStringLiteral("SELECT TorCode, Hizuke, HinCode, Suu, Biko FROM Rinji ");

DayChange readChange(const Statement &q)
{
    DayChange c;
    c.customer = q.column(0).toInt();
    c.date = q.column(1).toDate();
    c.product = NullToEmpty(q.column(2)).trimmed();
    c.quantity = q.column(3).toInt();
    c.note = NullToEmpty(q.column(4)).trimmed();
    return c;
}

std::vector<DayChange> readAll(Statement &q)
{
    std::vector<DayChange> changes;
    while (q.step())
        changes.push_back(readChange(q));
    return changes;
}

} // namespace

std::vector<DayChange> ReadDayChanges(Database &db, int customer)
{
    Statement q = db.prepare(changeColumns + QStringLiteral("WHERE TorCode = ? ORDER BY Hizuke, HinCode"));
    q.bind(1, customer);
    return readAll(q);
}

std::vector<DayChange> DayChangesBetween(Database &db, const QDate &first, const QDate &last, int customer)
{
    Statement q = db.prepare(changeColumns
                             + QStringLiteral("WHERE Hizuke >= ? AND Hizuke <= ? AND (? = 0 OR TorCode = ?) "
                                              "ORDER BY TorCode, Hizuke, HinCode"));
    // customer is bound twice: 0 satisfies the first test and lifts the customer filter, while any
    // other value keeps only that customer's rows.
    q.bindAll({Value(first), Value(last), customer, customer});
    return readAll(q);
}

std::optional<DayChangeProblem> CheckDayChange(Database &db, const OperatingSettings &settings, const DayChange &change)
{
    // Checks stop at the first failure, in this order: customer, date, fiscal year, product,
    // quantity, note. An empty product is refused without querying Hin.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tor WHERE Code = ?"), {change.customer}).toInt() == 0)
        return DayChangeProblem{DayChangeProblem::Customer, QStringLiteral("得意先が登録されていません。")};
    if (!change.date.isValid())
        return DayChangeProblem{DayChangeProblem::Date, QStringLiteral("日付を yyyymmdd の日付で入力してください。")};
    if (!DateInFiscalYear(change.date, settings))
        return DayChangeProblem{DayChangeProblem::Date, QStringLiteral("日付が年度の範囲外です。")};
    if (change.product.isEmpty()
        || db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hin WHERE Code = ?"), {change.product}).toInt() == 0)
        return DayChangeProblem{DayChangeProblem::Product, QStringLiteral("商品が登録されていません。")};
    if (change.quantity < 0 || change.quantity > DayChangeMaxQuantity)
        return DayChangeProblem{DayChangeProblem::Quantity,
                                QStringLiteral("数量は 0～%1 で入力してください。").arg(DayChangeMaxQuantity)};
    // The note is measured in Shift JIS bytes, where a full-width character takes two, so ten such
    // characters fill the 20 allowed.
    if (ShiftJisLength(change.note) > DayChangeNoteBytes)
        return DayChangeProblem{DayChangeProblem::Note, QStringLiteral("備考は全角10文字（20バイト）までです。")};
    if (!IsOneLineText(change.note))
        return DayChangeProblem{DayChangeProblem::Note, QStringLiteral("備考に改行やタブなどの制御文字は使えません。")};
    return std::nullopt;
}

void SaveDayChange(Database &db, const OperatingSettings &settings, const DayChange &change,
                   const std::optional<DayChange> &replacing)
{
    Transaction tx(db);
    // Checking inside the transaction means a refusal throws before any delete, so nothing is
    // changed.
    if (const std::optional<DayChangeProblem> problem = CheckDayChange(db, settings, change))
        throw std::invalid_argument(problem->message.toStdString());
    // The stored row being edited goes first, then any row at the new key; when both keys match,
    // the second delete finds nothing.
    if (replacing)
        DeleteDayChange(db, replacing->customer, replacing->date, replacing->product);
    DeleteDayChange(db, change.customer, change.date, change.product);
    db.execute(QStringLiteral("INSERT INTO Rinji (TorCode, Hizuke, HinCode, Suu, Biko) VALUES (?, ?, ?, ?, ?)"),
               {change.customer, Value(change.date), change.product, change.quantity, EmptyToSpace(change.note)});
    tx.commit();
}

bool DeleteDayChange(Database &db, int customer, const QDate &date, const QString &product)
{
    return db.execute(QStringLiteral("DELETE FROM Rinji WHERE TorCode = ? AND Hizuke = ? AND HinCode = ?"),
                      {customer, Value(date), product})
           > 0;
}
