#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

// The rows behind the lookup lists that F6 opens in a code field: every code table by its
// state word (a table name such as "Tor", "Hin", "Tan", "Cku", "Chi", "Tni", "Tbn"), and
// the delivery patterns with their weekday quantities. The list windows only page through
// what these return.
namespace LookupList {

// One shown row: the four cells of the list.
struct Row
{
    QString code;  // numeric codes as their number; product codes without leading zeros
    QString kana;  // the reading ("" for tables without one)
    QString third; // short name, or for customers district "000" + route "0000000"
    QString name;  // Namae
};

// The sort columns behind the headers "*1".."*4".
enum class Sort { Code, Kana, Ryaku, Namae };

// Caption of the third header: "名 称 * 3" for "Hin", "地区･順路 * 3" for "Tor",
// "略 称 * 3" otherwise.
QString thirdCaption(const QString &state);

// The rows of a state word, narrowed to readings that begin with `search` ("*" or "" for
// all rows) and sorted by the column. The search text is bound as a LIKE prefix with its
// wildcards escaped, so whatever the operator typed is searched for literally. Customers
// (code 0 excluded) sorted by the third column follow district and route. A table without
// a reading or short name searches and sorts by its name instead. An unknown state word
// throws std::invalid_argument; store failures throw StoreError. With a customer class the
// customer list holds only that class's customers; other tables ignore it.
std::vector<Row> load(Database &db, const QString &state, const QString &search, Sort sort,
                      std::optional<int> customerClass = std::nullopt);

// One delivery pattern: its code and the quantities Sunday..Saturday with their sum.
struct PatternRow
{
    QString code;
    std::array<int, 7> quantities{};
    int sum = 0;
};

// Every pattern in code order.
std::vector<PatternRow> loadPatterns(Database &db);

} // namespace LookupList
