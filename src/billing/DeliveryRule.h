#pragma once

#include "store/Currency.h"
#include "store/Value.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// The day's delivery rule: which customer gets which product in what quantity on each day of
// a period. Its inputs are the customers' contract lines as their reader understands them,
// one row per line and weekday with a quantity (the pattern's quantity, the line's contract
// period, its product, price and tax), in the connection's work table WeeklyDeliveries; the
// days of the period in the work table PeriodDays; and the delivery stops (Rusu) that touch
// the period, as their reader understands them, in the work table PeriodStops. Query() is
// the one statement that joins them: a line delivers on each day of its weekday inside its
// contract period (both ends belong to it), and the day is stopped when a stop of the
// customer covers it, of every product or of the line's product.
//
// The work tables live in the connection's temporary schema: nothing of them reaches the
// store. Store failures throw StoreError.
class DeliveryRule
{
public:
    // One contract line's delivery on one weekday.
    struct WeeklyDelivery
    {
        int customer = 0;
        int staff = 0;       // the customer's TanCode, for the slip header
        int lineNo = 0;      // TorNo: the order of the lines on a day's slip
        int weekday = 0;     // Sunday 0 .. Saturday 6
        QString product;     // Hin.Code, as a stop names it
        QString storedCode;  // HinCode as a slip line stores it
        QString storedName;  // HinNamae as a slip line stores it
        int unit = 0;
        int quantity = 0;
        Currency unitPrice;
        Currency amount;
        int taxFlag = 0;
        Currency tax;
        Currency taxRate;
        QDate first; // the contract period
        QDate last;
        bool unpriced = false; // the customer's price level has no price
    };

    // Opens the work tables, empty, and puts the days of the period into PeriodDays and the
    // stops that touch it into PeriodStops.
    DeliveryRule(Database &db, const QDate &first, const QDate &last);

    // Adds a line's weekday. Rows are written many rows a statement; flush()
    // writes the rest, before Query() is run.
    void add(const WeeklyDelivery &d);
    void flush();

    // The rule's rows, one per line and day it delivers: TorCode, TanCode, Hizuke, TorNo,
    // HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, Zeiritu, Unpriced,
    // and Stopped (1 when a stop takes the day's delivery of the line out, else 0).
    static QString Query();

private:
    Database &m_db;
    std::vector<Value> m_pending; // rows not yet written, value after value
};
