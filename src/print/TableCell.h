#pragma once

#include "store/Currency.h"

#include <QString>
#include <vector>

// One cell of a row that a list or a master export writes into a CSV file or an Excel file.
// A text cell stays text in both (codes, names and delivery patterns are never read as
// numbers or formulas); a number cell carries the plain digits the CSV writes and the kind
// of number the Excel file formats it as.
struct TableCell
{
    enum class Kind {
        Text,
        Plain,   // a number shown as it is (a day, a rank, a rate in percent)
        Count,   // a quantity or a count, grouped by thousands
        Yen,     // an amount of money in yen, with `places` decimals
    };
    Kind kind = Kind::Text;
    // Text: the text. A number: its plain digits as the CSV writes them ("-1234", "110.50"),
    // "" for a blank cell.
    QString text;
    int places = 0;

    TableCell() = default;
    // A text cell.
    TableCell(const QString &value) : text(value) {}
    TableCell(Kind k, QString digits, int decimals = 0) : kind(k), text(std::move(digits)), places(decimals) {}

    bool isNumber() const { return kind != Kind::Text; }
    bool operator==(const TableCell &) const = default;
};

using TableRow = std::vector<TableCell>;

// A whole number shown as it is; "" for zero when blankZero.
TableCell PlainCell(long long value, bool blankZero = false);
// A quantity; "" for zero when blankZero.
TableCell CountCell(long long value, bool blankZero = false);
// An amount in whole yen.
TableCell YenCell(long long yen);
// An amount to `places` decimals, rounded as the lists print it (a half away from zero).
TableCell YenCell(Currency value, int places = 0);
// A tax rate in percent ("10", "8"); blank for a row that is not taxed (0).
TableCell RateCell(Currency rate);
