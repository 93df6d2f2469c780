/*
 * Turns typed daily quantities into the fourteen-character weekly text of a delivery pattern,
 * reads quantities back out of that text, and keeps the Pat table. KohaiType builds the text from
 * QuantityText groups, and Quantities and WeekSum read it back through DayQuantity. SavePattern
 * and DeletePattern run their checks and their write in one transaction, using the lookups
 * PatternKohaiType, CodeOfKohaiType and PatternInUse.
 */
#include "masters/DeliveryPatterns.h"

#include "framework/TypedNumbers.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <cmath>

namespace DeliveryPatterns {

std::optional<QString> QuantityText(const QString &typed)
{
    const double v = NumVal(typed);
    // A fraction fails the first test because 2.5 is not its own floor. A NaN fails it too, since
    // NaN compares unequal to itself.
    if (v != std::floor(v) || v < MinQuantity || v > MaxQuantity)
        return std::nullopt;
    const int q = static_cast<int>(v);
    // A negative quantity has one digit, so "-" and the digit already make two characters: -3
    // gives "-3". Positive ones are zero-filled, so 5 gives "05" and 12 stays "12".
    if (q < 0)
        return u'-' + QString::number(-q);
    return QString::number(q).rightJustified(2, u'0');
}

std::optional<QString> KohaiType(const std::array<QString, 7> &typed, int *badDay)
{
    QString text;
    // Stops at the first day that cannot be stored, so *badDay names the earliest bad day. It is
    // left untouched when every day is fine.
    for (int day = 0; day < 7; ++day) {
        const std::optional<QString> group = QuantityText(typed[day]);
        if (!group) {
            if (badDay)
                *badDay = day;
            return std::nullopt;
        }
        text += *group;
    }
    return text;
}

int DayQuantity(const QString &kohaiType, int day)
{
    if (day < 0 || day > 6)
        return 0;
    // Group n starts at character 2n, so Saturday (6) reads characters 12 and 13. A shorter text
    // gives mid() a short or empty group.
    return TypedCode(kohaiType.mid(2 * day, 2));
}

WeekQuantities Quantities(const QString &kohaiType)
{
    WeekQuantities q{};
    for (int day = 0; day < 7; ++day)
        q[day] = DayQuantity(kohaiType, day);
    return q;
}

int WeekSum(const QString &kohaiType)
{
    int sum = 0;
    // "01001200000000" sums to 1 + 0 + 12 = 13.
    for (int q : Quantities(kohaiType))
        sum += q;
    return sum;
}

std::optional<QString> PatternKohaiType(Database &db, int code)
{
    Statement st = db.prepare(QStringLiteral("SELECT KohaiType FROM Pat WHERE Code = ?"));
    st.bind(1, code);
    if (!st.step())
        return std::nullopt;
    return st.column(0).toString();
}

std::optional<int> CodeOfKohaiType(Database &db, const QString &kohaiType)
{
    // ORDER BY Code makes the lowest code win when several rows share the text.
    const Value v = db.scalar(QStringLiteral("SELECT Code FROM Pat WHERE KohaiType = ? ORDER BY Code"), {kohaiType});
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

int NextPatternCode(Database &db)
{
    const Value highest = db.scalar(QStringLiteral("SELECT MAX(Code) FROM Pat"));
    // When the highest code is 9999 this gives 10000, which SavePattern refuses as BadCode.
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

bool PatternInUse(Database &db, int code)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM PatTor WHERE PatCode = ? LIMIT 1"), {code}).isNull();
}

SaveResult SavePattern(Database &db, std::optional<int> editedCode, int code, const QString &kohaiType)
{
    if (code < 1 || code > MaxCode)
        return {SaveResult::BadCode, 0};

    Transaction tx(db);
    // The edited pattern counts too, so saving it with its own unchanged text reports Duplicate
    // with its own code. Nothing has been written when any of these early returns is taken.
    if (const std::optional<int> existing = CodeOfKohaiType(db, kohaiType))
        return {SaveResult::Duplicate, *existing};

    // Only a new pattern or a renumbering needs the target code to be free. Keeping the code never
    // gives CodeTaken.
    const bool codeChanges = !editedCode || *editedCode != code;
    if (codeChanges && PatternKohaiType(db, code))
        return {SaveResult::CodeTaken, code};

    if (editedCode && PatternKohaiType(db, *editedCode)) {
        // Editing 3 into 5, with 5 free and a PatTor row using 3, returns CodeInUse with 3 and
        // writes nothing.
        if (*editedCode != code && PatternInUse(db, *editedCode))
            return {SaveResult::CodeInUse, *editedCode};
        db.execute(QStringLiteral("UPDATE Pat SET Code = ?, KohaiType = ? WHERE Code = ?"), {code, kohaiType, *editedCode});
    } else {
        // A new pattern, or the shown one was deleted meanwhile: add it.
        db.execute(QStringLiteral("INSERT INTO Pat (Code, KohaiType) VALUES (?, ?)"), {code, kohaiType});
    }
    tx.commit();
    return {SaveResult::Saved, 0};
}

QString SaveProblemMessage(const SaveResult &result)
{
    switch (result.outcome) {
    case SaveResult::Saved:
        break;
    case SaveResult::Duplicate:
        return QStringLiteral("このパターンは、コード") + QString::number(result.existingCode)
               + QStringLiteral("で既に登録済みです。");
    case SaveResult::CodeTaken:
        return QStringLiteral("コード") + QString::number(result.existingCode) + QStringLiteral("は既に登録済みです。");
    case SaveResult::BadCode:
        return QStringLiteral("コードは 1 から %1 までで入力してください。").arg(MaxCode);
    case SaveResult::CodeInUse:
        return QStringLiteral("このパターンは戸配先で使用中のため、コードを変更できません。");
    }
    return QString();
}

QString QuantityProblemMessage()
{
    return QStringLiteral("配達本数は %1 から %2 までの整数で入力してください。").arg(MinQuantity).arg(MaxQuantity);
}

bool DeletePattern(Database &db, int code)
{
    Transaction tx(db);
    if (PatternInUse(db, code))
        return false;
    db.execute(QStringLiteral("DELETE FROM Pat WHERE Code = ?"), {code});
    tx.commit();
    return true;
}

} // namespace DeliveryPatterns
