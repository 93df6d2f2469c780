/*
 * Reads, checks, saves and deletes the stops kept in table Rusu, and writes their labels. Every
 * query starts from stopColumns so that readStop can read the columns by position. An
 * every-product stop is stored with a blank HinCode and is read back as "" after trimming.
 * storedProduct turns "" back into that blank whenever a stop is matched by key.
 */
#include "masters/DeliveryStops.h"

#include "framework/Calendar.h"
#include "framework/Era.h"
#include "framework/OperatingSettings.h"
#include "framework/ShiftJis.h"
#include "masters/EntryChecks.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <stdexcept>

namespace {

// The trailing space lets each caller append its WHERE or ORDER BY clause. The column order is the
// one readStop reads by index.
const QString stopColumns = QStringLiteral("SELECT TorCode, SDate, EDate, HinCode, Biko FROM Rusu ");

DeliveryStop readStop(const Statement &q)
{
    DeliveryStop s;
    s.customer = q.column(0).toInt();
    s.first = q.column(1).toDate();
    s.last = q.column(2).toDate();
    // trimmed() turns the stored blank of an every-product stop back into "", which is the form
    // coversProduct and CheckStop test.
    s.product = NullToEmpty(q.column(3)).trimmed();
    s.note = NullToEmpty(q.column(4)).trimmed();
    return s;
}

// The stored HinCode of a stop: one blank for every product, as texts are never stored empty.
QString storedProduct(const QString &product)
{
    return EmptyToSpace(product);
}

QString dayText(const QDate &d)
{
    return QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
}

// The day as the stop label shows it: with its year when it lies outside the fiscal year.
QString dayText(const QDate &d, const OperatingSettings &settings)
{
    const QDate first = MakeDate(settings.FiscalYear, settings.FiscalStartMonth, 1);
    // The window runs from the first day of the start month up to, but not including, the same day
    // a year later. FiscalYear 2010 with FiscalStartMonth 4 shows 2011-03-28 as "3/28" but gives
    // 2011-04-05 a year. An invalid start date puts every day outside the window, so every day
    // gets a year.
    if (first.isValid() && d >= first && d < first.addYears(1))
        return dayText(d);
    const QString era = settings.EraDisplay == 1 ? EraOfDate(d).letter : QString();
    return era + QString::number(YearOfDate(d, settings)) + u'/' + dayText(d);
}

} // namespace

std::vector<DeliveryStop> ReadStops(Database &db, int customer)
{
    std::vector<DeliveryStop> stops;
    // Customer 0 reads every customer's stops, so the customer code leads the ordering.
    Statement q = customer == 0
                      ? db.prepare(stopColumns + QStringLiteral("ORDER BY TorCode, SDate, HinCode"))
                      : db.prepare(stopColumns + QStringLiteral("WHERE TorCode = ? ORDER BY SDate, HinCode"));
    if (customer != 0)
        q.bind(1, customer);
    while (q.step())
        stops.push_back(readStop(q));
    return stops;
}

std::optional<DeliveryStop> NextStop(Database &db, int customer, const QDate &from)
{
    // EDate >= from drops the stops that are already over. Among the rest the earliest first day
    // wins, so a stop that runs across `from` comes before any that starts later.
    Statement q = db.prepare(stopColumns + QStringLiteral("WHERE TorCode = ? AND EDate >= ? ORDER BY SDate, HinCode"));
    q.bindAll({customer, Value(from)});
    if (!q.step())
        return std::nullopt;
    return readStop(q);
}

QString StopCaption(const DeliveryStop &stop, const QString &productName, const OperatingSettings &settings)
{
    QString caption = QStringLiteral("留守止め: %1～%2").arg(dayText(stop.first, settings), dayText(stop.last, settings));
    if (!stop.product.isEmpty())
        caption += u' ' + (productName.isEmpty() ? stop.product : productName);
    return caption;
}

std::optional<StopProblem> CheckStop(Database &db, const DeliveryStop &stop, const std::optional<DeliveryStop> &replacing)
{
    // The checks run in this order and the first failure is returned, so the cursor goes to the
    // earliest bad field.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tor WHERE Code = ?"), {stop.customer}).toInt() == 0)
        return StopProblem{StopProblem::Customer, QStringLiteral("得意先が登録されていません。")};
    if (!stop.first.isValid())
        return StopProblem{StopProblem::First, QStringLiteral("開始日を yyyymmdd の日付で入力してください。")};
    if (!stop.last.isValid())
        return StopProblem{StopProblem::Last, QStringLiteral("終了日を yyyymmdd の日付で入力してください。")};
    if (stop.last < stop.first)
        return StopProblem{StopProblem::Last, QStringLiteral("終了日が開始日より前です。")};
    if (!stop.product.isEmpty()
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hin WHERE Code = ?"), {stop.product}).toInt() == 0)
        return StopProblem{StopProblem::Product, QStringLiteral("商品が登録されていません。")};
    // ShiftJisLength counts CP932 bytes, so 10 full-width or 20 half-width characters fit.
    if (ShiftJisLength(stop.note) > StopNoteBytes)
        return StopProblem{StopProblem::Note, QStringLiteral("備考は全角10文字（20バイト）までです。")};
    if (!IsOneLineText(stop.note))
        return StopProblem{StopProblem::Note, QStringLiteral("備考に改行やタブなどの制御文字は使えません。")};

    for (const DeliveryStop &other : ReadStops(db, stop.customer)) {
        // The replaced stop is matched on every field as ReadStops reads it, so that an edit is
        // not seen as overlapping itself.
        if (replacing && other == *replacing)
            continue;
        const bool sameProduct = stop.product.isEmpty() || other.product.isEmpty() || stop.product == other.product;
        // Both periods include their ends, so 8/3–8/10 and 8/10–8/15 overlap on 8/10. A stop
        // without a product meets every product.
        if (sameProduct && stop.first <= other.last && stop.last >= other.first)
            return StopProblem{StopProblem::First,
                               QStringLiteral("他の留守止め（%1～%2）と期間が重なっています。")
                                   .arg(dayText(other.first), dayText(other.last))};
    }
    return std::nullopt;
}

void SaveStop(Database &db, const DeliveryStop &stop, const std::optional<DeliveryStop> &replacing)
{
    Transaction tx(db);
    // The check runs inside the transaction and before any write, so a refused stop throws with
    // nothing deleted or inserted.
    if (const std::optional<StopProblem> problem = CheckStop(db, stop, replacing))
        throw std::invalid_argument(problem->message.toStdString());
    if (replacing)
        db.execute(QStringLiteral("DELETE FROM Rusu WHERE TorCode = ? AND SDate = ? AND HinCode = ?"),
                   {replacing->customer, Value(replacing->first), storedProduct(replacing->product)});
    db.execute(QStringLiteral("INSERT INTO Rusu (TorCode, SDate, EDate, HinCode, Biko) VALUES (?, ?, ?, ?, ?)"),
               {stop.customer, Value(stop.first), Value(stop.last), storedProduct(stop.product), EmptyToSpace(stop.note)});
    tx.commit();
}

int DeleteStops(Database &db, int customer, const QDate &first, const std::optional<QString> &product)
{
    // With a product, "" becomes the blank and deletes only that day's every-product stop. Without
    // a product, every stop starting that day goes.
    if (product)
        return db.execute(QStringLiteral("DELETE FROM Rusu WHERE TorCode = ? AND SDate = ? AND HinCode = ?"),
                          {customer, Value(first), storedProduct(*product)});
    return db.execute(QStringLiteral("DELETE FROM Rusu WHERE TorCode = ? AND SDate = ?"), {customer, Value(first)});
}
