/*
 * Fills the shared customer entry list with one customer's one-off day changes. reload reads them
 * and turns each into a row of date, product code with name, quantity and note. editEntry copies a
 * row into the four fields and keeps the stored change in m_editing, so that save replaces it
 * instead of adding one. enterField checks a field when the operator moves on from it. save builds
 * a DayChange from the fields and checks it inside storeWork, where it also stores it and may
 * write it into slips already made; then it reloads and selects the saved row.
 */
#include "masters/screens/RondoRinji_frm.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "masters/ContractPeriod.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace {

// Four fields below the list, the guidance line above the key line.
constexpr int FieldTop = 2940;
// Vertical distance between the four entry fields; the constructor places each caption at FieldTop
// + i * FieldStep + 15, level with its field.
constexpr int FieldStep = 420;

// The fourth number of each field is 8 for the yyyymmdd date and 2 for the quantity, which
// typedQuantity accepts with at most two digits.
CustomerEntryList::Layout changesLayout()
{
    return {u"RondoRinji_frm"_qs,
            u"臨時変更"_qs,
            {u"日付"_qs, u"商品"_qs, u"数量"_qs, u"備考"_qs},
            {1200, 3300, 700},
            {{{1200, FieldTop, 1200, 8},
              {1200, FieldTop + FieldStep, 1800, 13},
              {1200, FieldTop + 2 * FieldStep, 600, 2},
              {1200, FieldTop + 3 * FieldStep, 3000, DayChangeNoteBytes}}},
            RondoRinji_frm::Product,
            3120,
            FieldTop + FieldStep + 15,
            FieldTop + 4 * FieldStep - 60,
            u"数量は契約の数量に代わります（0 でその日は配達なし）。契約にない商品は追加の配達です。"_qs};
}

// The quantity as typed: one or two digits; nothing for anything else.
std::optional<int> typedQuantity(const QString &typed)
{
    // "7" and "07" give 7; "", "100", "-1" and " 5" (not trimmed here) give nothing. The upper
    // limit DayChangeMaxQuantity is not checked here.
    if (typed.isEmpty() || typed.size() > 2
        || !std::all_of(typed.begin(), typed.end(), IsAsciiDigit))
        return std::nullopt;
    return typed.toInt();
}

QString quantityMessage()
{
    return u"数量は 0～%1 で入力してください。"_qs.arg(DayChangeMaxQuantity);
}

// Month and day without leading zeros and without the year, as the delete question and messages
// show them.
QString dayText(const QDate &d)
{
    return d.toString(u"M/d"_qs);
}

} // namespace

RondoRinji_frm::RondoRinji_frm(ScreenServices &services, int customer, const MadeDayLines &slips, QWidget *parent)
    : CustomerEntryList(services, customer, changesLayout(), parent)
    , m_slips(slips)
{
    const char16_t *const captions[] = {u"日付", u"商品", u"数量", u"備考"};
    for (int i = 0; i < FieldCount; ++i)
        placeLabel(this, QString::fromUtf16(captions[i]), 240, FieldTop + i * FieldStep + 15, 900);

    // reload comes before newEntry so the list is filled while the fields start blank in new-entry
    // mode; the list takes the focus only when there is a change to choose.
    reload();
    newEntry();
    if (!m_changes.empty())
        list()->setFocus();
}

void RondoRinji_frm::reload(int select)
{
    Database &db = services().db();
    m_changes = ReadDayChanges(db, customer());
    std::vector<QStringList> rows;
    for (const DayChange &c : m_changes) {
        const QString n = CodeLookups::ProductName(db, c.product);
        // A product whose name lookup finds nothing still shows its code, followed by a space.
        rows.push_back({c.date.toString(u"yyyy/MM/dd"_qs),
                        StripLeadingZeros(c.product) + u' ' + (n == CodeLookups::NoMatch ? QString() : n.trimmed()),
                        QString::number(c.quantity), c.note});
    }
    showRows(rows, select, {Quantity});
}

void RondoRinji_frm::newEntry()
{
    // Without the reset, the next save would replace the change last taken into the fields instead
    // of adding a new one.
    m_editing.reset();
    clearFields();
}

void RondoRinji_frm::editEntry(int row)
{
    // m_editing keeps the stored values, so save can still find and replace this change after the
    // operator alters its date or product.
    const DayChange &c = m_changes[row];
    m_editing = c;
    field(Date)->setText(ContractPeriod::DateText(c.date));
    field(Product)->setText(StripLeadingZeros(c.product));
    field(Quantity)->setText(QString::number(c.quantity));
    field(Note)->setText(c.note);
    showProductName(QString());
    modeLabel()->setText(u"訂正"_qs);
    focusField(Date);
}

void RondoRinji_frm::deleteEntry(int row)
{
    // A copy, not a reference: reload inside the callback replaces m_changes, and the callback
    // still needs the change's keys.
    const DayChange c = m_changes[row];
    const QString product = list()->item(row, Product)->text();
    askAndDelete(
        u"%1 の臨時変更（%2）を削除しますか？"_qs.arg(dayText(c.date), product),
        [&] {
            DeleteDayChange(services().db(), c.customer, c.date, c.product);
            // When the deleted change is the one in the fields, they go back to new-entry mode, so
            // a later save cannot try to replace a record that is gone.
            if (m_editing && *m_editing == c)
                newEntry();
            reload(row);
        },
        u"%1 の臨時変更を削除しました。"_qs.arg(dayText(c.date)));
}

// Blank fields pass here; they meet the checks in save.
bool RondoRinji_frm::enterField(int index)
{
    const QString typed = field(Field(index))->text().trimmed();
    QString refusal;
    if (index == Date && !typed.isEmpty() && !ContractPeriod::ParseDate(typed).isValid())
        refusal = u"日付を yyyymmdd の日付で入力してください。"_qs;
    if (index == Product) {
        // Refreshes the name label from the typed code first; an empty label then means no such
        // product.
        showProductName(QString());
        if (!typed.isEmpty() && productName()->text().isEmpty())
            refusal = u"商品が登録されていません。"_qs;
    }
    if (index == Quantity && !typed.isEmpty() && !typedQuantity(typed))
        refusal = quantityMessage();
    if (refusal.isEmpty())
        return true;
    alert(refusal);
    focusField(index);
    return false;
}

void RondoRinji_frm::save()
{
    DayChange change;
    change.customer = customer();
    change.date = ContractPeriod::ParseDate(field(Date)->text().trimmed());
    const QString typedProduct = field(Product)->text().trimmed();
    // A blank product stays empty rather than going through ProductCodeKey.
    change.product = typedProduct.isEmpty() ? QString() : ProductCodeKey(typedProduct);
    const std::optional<int> quantity = typedQuantity(field(Quantity)->text().trimmed());
    // 0 only fills the record for CheckDayChange; a missing or badly typed quantity is refused
    // just below, so the check's own messages come first.
    change.quantity = quantity.value_or(0);
    change.note = field(Note)->text().trimmed();

    Context &ctx = services().context();
    QString status = u"保存しました。"_qs;
    bool refused = false;
    const bool done = storeWork([&] {
        if (const std::optional<DayChangeProblem> problem = CheckDayChange(ctx.YearDatabase, ctx.settings, change)) {
            // Turns the problem's field number into the entry field that gets the cursor; the
            // first two numbers both point at the date.
            static const Field fieldOf[] = {Date, Date, Product, Quantity, Note}; // by DayChangeProblem::Field
            refuse(problem->message, fieldOf[problem->field]);
            refused = true;
            return;
        }
        if (!quantity) {
            refuse(quantityMessage(), Quantity);
            refused = true;
            return;
        }
        // With m_editing set, the stored change it names is replaced; otherwise the change is
        // added.
        SaveDayChange(ctx.YearDatabase, ctx.settings, change, m_editing);
        if (m_slips.made(ctx, change)) {
            const QString question = u"%1 の月は伝票を作成済みです。この臨時変更を今すぐ伝票に書き込みますか？\n"
                                     u"（書き込むと請求台帳も直ります。書き込まない場合は請求書発行で直せます。）"_qs
                                         .arg(dayText(change.date));
            // Whichever way the operator answers, the returned text becomes the status that saved
            // shows.
            status = askAboutMadeSlips(question, u"書き込む"_qs, u"書き込まない"_qs, [&] {
                m_slips.write(ctx, change);
                return u"%1 の伝票に臨時変更を書き込みました。"_qs.arg(dayText(change.date));
            });
        }
    });
    // After a refusal or a failed storeWork the fields keep what was typed and the list is not
    // reloaded.
    if (!done || refused)
        return;
    reload();
    // The change is found again in the reloaded list, which puts it in date order, so that its row
    // is the one selected.
    const int row = rowOf(m_changes, change);
    saved(row, status);
}
