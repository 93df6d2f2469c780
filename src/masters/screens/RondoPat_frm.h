#pragma once

#include "framework/screens/EntryForm.h"
#include "framework/screens/FunctionKeys.h"
#include "masters/DeliveryContracts.h"
#include "masters/DayChanges.h"
#include "masters/DeliveryStops.h"

#include <QDate>
#include <QPointer>
#include <array>
#include <optional>

class QLabel;
class RondoPatM_frm;

// The home-delivery settings "戸配設定": a customer's delivery contract lines ① to ⑤, each a
// product, taxed or not, a delivery pattern and a contract period (table PatTor). The
// customer's name, address, district, collection method, closing day and route show
// read-only; each line shows the product's name, its price at the customer's price level,
// the pattern's quantities Sunday to Saturday with their weekly sum.
//
// Fields (tag order): 00 customer code; per line k = 0..4 the product (1+5k), the tax choice
// "有"/"無" (2+5k), the pattern (3+5k), the contract start (4+5k) and end (5+5k), start and
// end as yyyymmdd. ebox(0) is the customer, ebox(1+4k..4+4k) product, pattern, start and end
// of line k; cbox(k) its tax choice.
//
// Keys besides the entry controller's: Enter on a customer, product or pattern code shows
// it (a code that does not exist keeps the cursor where it is), Enter on a contract start
// completes an empty end, F2 deletes the line under the cursor, F5 opens the pattern master
// beside this screen, F6 opens the lookup list of the field, F7 opens the customer's one-off
// day changes (RondoRinji_frm), F8 its delivery stops (RondoRusu_frm), F10 saves all lines of
// the customer. Beside the customer's name the
// screen shows, in red, the stop that touches the billing month the office works on (by the
// customer's closing day, in the store's fiscal year), or else the next one ("留守止め:
// 8/3～8/10"; a day outside the fiscal year with its year). The opener scales the window
// (ScaleForm) before it first shows it.
class RondoPat_frm : public EntryForm
{
    Q_OBJECT
public:
    // slips: what the stop window (F8) asks about slips already made on a saved stop's days;
    // dayLines: what the change window (F7) asks about slips already made on a change's day.
    RondoPat_frm(ScreenServices &services, const MadeSlipLines &slips, const MadeDayLines &dayLines,
                 QWidget *parent = nullptr);
    ~RondoPat_frm() override;

    // Lines of the screen, and the labels in clearing order.
    static constexpr int Lines = DeliveryContracts::MaxLines;
    enum HeaderLabel { Name, PostalCode, Phone, Fax, District, Address1, Address2, Collection, ClosingDay, Route };

    // Shows the customer whose code stands in ebox(0) with its lines (adding the placeholder
    // row when it has none). Nothing when there is no such customer.
    void ShowCustomerContracts();
    // Name and price of line k's product (k = 0..4).
    void ShowLineProduct(int line);
    // Quantities and weekly sum of line k's pattern.
    void ShowLinePattern(int line);
    // Enter on line k's start: completes an empty end; a start (or an end) that is not a
    // real date is refused with a message. True when the entry may go on.
    bool CompleteContractEnd(int line);
    // Saves every line of the customer (replacing what was stored), then clears the screen;
    // SRegister leaves the screen as it is. False, with a message, when something typed
    // cannot be stored; nothing is then written.
    bool Register(RecordMode aMode) override;
    bool SRegister(RecordMode aMode);
    // F2 on entry field `index`: asks, deletes the customer's lines of that line's product
    // and shows the customer again with the remaining lines numbered 1, 2, 3 ...
    bool deleteRec(int index);
    bool deleteRec() override;
    void clearDisplay() override;

    // The read-only labels.
    QLabel *header(HeaderLabel which) const { return m_header.at(which); }
    QLabel *productName(int line) const { return m_productName.at(line); }
    QLabel *price(int line) const { return m_price.at(line); }
    // day 0 Sunday .. 6 Saturday, 7 the weekly sum ("数").
    QLabel *dayLabel(int line, int day) const { return m_days.at(line).at(day); }

    // Entry fields of a line.
    QLineEdit *productBox(int line) const { return ebox(1 + 4 * line); }
    QLineEdit *patternBox(int line) const { return ebox(2 + 4 * line); }
    QLineEdit *startBox(int line) const { return ebox(3 + 4 * line); }
    QLineEdit *endBox(int line) const { return ebox(4 + 4 * line); }
    QComboBox *taxBox(int line) const { return cbox(line); }

    // F8: the customer's stops window, modal; the stop label follows what was changed there.
    // The customer of the screen for the stop and change windows; nothing (after telling the
    // operator) when no existing customer is shown.
    std::optional<int> windowCustomer();
    void openStops();
    void openChanges();
    // The label of the customer's stop of the working month or after it ("" when none).
    QLabel *stopLabel() const { return m_stopLabel; }
    // The day whose billing month the stop label looks at (today unless a test sets another).
    void setToday(const QDate &today) { m_today = today; }

    // The pattern master opened with F5, while it is open.
    RondoPatM_frm *patternMaster() const { return m_patternMaster; }

protected:
    void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void listButtonClicked() override;

private:
    bool save(bool clearAfter);
    long long customerCode() const;
    // The line (0..4) of an ebox index, or -1 for the customer code.
    static int lineOfEbox(int index);
    // The ebox of the controller's current item; for a tax choice the product of its line.
    int currentEbox();
    void lookupInField(int index, int &KeyCode);
    void openPatternMaster();
    void focusBox(QLineEdit *box);
    void alert(const QString &text);
    void showStop();

    MadeSlipLines m_slips;
    MadeDayLines m_dayLines;
    FunctionKeys m_keys;
    std::array<QLabel *, 10> m_header{};
    std::array<QLabel *, Lines> m_productName{};
    std::array<QLabel *, Lines> m_price{};
    std::array<std::array<QLabel *, 8>, Lines> m_days{};
    int m_priceLevel = 0;
    QLabel *m_stopLabel = nullptr;
    QDate m_today = QDate::currentDate();
    QPointer<RondoPatM_frm> m_patternMaster;
};
