#pragma once

#include <QString>
#include <array>
#include <optional>

class Database;

// Delivery patterns (table Pat): a code and the weekly quantities, kept as one text of seven
// two-character groups, Sunday first. Each group is the day's quantity left-filled with "0"
// ("00", "05", "12"); a negative quantity (a standing take-back) is "-1" to "-9". So a day
// holds a whole number from -9 to 99. No two patterns share the same weekly text.
//
// Store failures throw StoreError.
namespace DeliveryPatterns {

constexpr int MinQuantity = -9;
constexpr int MaxQuantity = 99;
// Pattern codes are typed with up to four digits.
constexpr int MaxCode = 9999;

using WeekQuantities = std::array<int, 7>; // Sunday first

// The two characters of one day for a typed quantity (read as the office reads numbers:
// "" is 0, "5" is "05", "-3" is "-3"); nothing for a fraction or a number outside -9..99,
// which the weekly text cannot hold.
std::optional<QString> QuantityText(const QString &typed);

// The weekly text of seven typed quantities, Sunday first: {"1", "0", "12", "", "", "", ""}
// gives "01001200000000". Nothing when a day cannot be stored; *badDay (when given) is then
// that day, 0 for Sunday.
std::optional<QString> KohaiType(const std::array<QString, 7> &typed, int *badDay = nullptr);

// The quantity of each day of a stored weekly text ("05" is 5, "-2" is -2, a missing or
// blank group 0).
WeekQuantities Quantities(const QString &kohaiType);
// One day's quantity; day 0 is Sunday.
int DayQuantity(const QString &kohaiType, int day);
int WeekSum(const QString &kohaiType);

// The stored weekly text of a pattern, or nothing when there is no such pattern.
std::optional<QString> PatternKohaiType(Database &db, int code);
// The code of the pattern with this weekly text, or nothing.
std::optional<int> CodeOfKohaiType(Database &db, const QString &kohaiType);
// One more than the highest code, or 1 for an empty table.
int NextPatternCode(Database &db);
// True when a contract line (PatTor) uses the pattern.
bool PatternInUse(Database &db, int code);

// What saving a pattern came to.
struct SaveResult
{
    enum Outcome {
        Saved,
        Duplicate,     // another pattern (or the pattern itself) has this weekly text: existingCode
        CodeTaken,     // the code belongs to another pattern already
        BadCode,       // not 1..MaxCode
        CodeInUse,     // renumbering a pattern that contract lines use
    };
    Outcome outcome = Saved;
    int existingCode = 0;
};

// Saves a pattern in one transaction. `editedCode` is the pattern being changed (the one
// last shown), or nothing for a new pattern; the row gets `code` and `kohaiType` (which
// must come from KohaiType). A changed code must not belong to another pattern, and a
// pattern that contract lines use keeps its code, so the contracts keep their pattern.
SaveResult SavePattern(Database &db, std::optional<int> editedCode, int code, const QString &kohaiType);

// The operator's message for a pattern whose save was refused ("このパターンは、コード3で既に
// 登録済みです。" for a duplicate), and for a day whose quantity the weekly text cannot hold.
QString SaveProblemMessage(const SaveResult &result);
QString QuantityProblemMessage();

// Deletes a pattern that no contract line uses. False (and nothing deleted) while one does.
bool DeletePattern(Database &db, int code);

} // namespace DeliveryPatterns
