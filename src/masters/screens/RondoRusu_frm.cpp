/*
 * Fills the shared customer entry list with one customer's delivery stops. reload shows each
 * stop's period, its product or 全商品 for a stop without one, and its note. editEntry and m_editing
 * let save replace a stored stop, and enterField checks each field and completes an empty end day.
 * save checks the stop against the store with CheckStop and stores it inside storeWork. When
 * stored slips hold lines on the stop's days, it offers to take those lines out. Saving or
 * deleting sets m_changed, which the contract screen reads after the window closes.
 */
#include "masters/screens/RondoRusu_frm.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/ProductCodes.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "masters/ContractPeriod.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>


namespace {

// 開始日 and 終了日 share the top row; 商品 sits 450 below it and 備考 900 below it.
constexpr int FieldTop = 3000;

CustomerEntryList::Layout stopsLayout()
{
    return {u"RondoRusu_frm"_qs,
            u"留守止め"_qs,
            {u"開始日"_qs, u"終了日"_qs, u"商品"_qs, u"備考"_qs},
            {1200, 1200, 2700},
            {{{1200, FieldTop, 1200, 8},
              {3600, FieldTop, 1200, 8},
              {1200, FieldTop + 450, 1800, 13},
              {1200, FieldTop + 900, 3000, StopNoteBytes}}},
            RondoRusu_frm::Product,
            3120,
            FieldTop + 465,
            FieldTop + 1380,
            u"商品を空けると全商品を止めます。日付は yyyymmdd で入力します。"_qs};
}

// The list text for a stop whose product is blank, which means every product.
QString allProducts()
{
    return u"全商品"_qs;
}

} // namespace

RondoRusu_frm::RondoRusu_frm(ScreenServices &services, int customer, const MadeSlipLines &slips, QWidget *parent)
    : CustomerEntryList(services, customer, stopsLayout(), parent)
    , m_slips(slips)
{
    placeLabel(this, u"開始日"_qs, 240, FieldTop + 15, 900);
    // The "～" between the start field (left 1200) and the end field (left 3600).
    placeLabel(this, u"～"_qs, 2520, FieldTop + 15, 960, Qt::AlignCenter);
    placeLabel(this, u"商品"_qs, 240, FieldTop + 465, 900);
    placeLabel(this, u"備考"_qs, 240, FieldTop + 915, 900);

    reload();
    newEntry();
    if (!m_stops.empty())
        list()->setFocus();
}

void RondoRusu_frm::reload(int select)
{
    Database &db = services().db();
    m_stops = ReadStops(db, customer());
    std::vector<QStringList> rows;
    for (const DeliveryStop &s : m_stops) {
        QString product = allProducts();
        if (!s.product.isEmpty()) {
            const QString n = CodeLookups::ProductName(db, s.product);
            product = StripLeadingZeros(s.product) + u' ' + (n == CodeLookups::NoMatch ? QString() : n.trimmed());
        }
        rows.push_back({s.first.toString(u"yyyy/MM/dd"_qs), s.last.toString(u"yyyy/MM/dd"_qs), product, s.note});
    }
    showRows(rows, select);
}

void RondoRusu_frm::newEntry()
{
    m_editing.reset();
    clearFields();
}

void RondoRusu_frm::editEntry(int row)
{
    const DeliveryStop &s = m_stops[row];
    m_editing = s;
    field(First)->setText(ContractPeriod::DateText(s.first));
    field(Last)->setText(ContractPeriod::DateText(s.last));
    // A blank product stays blank instead of going through StripLeadingZeros.
    field(Product)->setText(s.product.isEmpty() ? QString() : StripLeadingZeros(s.product));
    field(Note)->setText(s.note);
    // allProducts() is the same text the list shows for a stop without a product.
    showProductName(allProducts());
    modeLabel()->setText(u"訂正"_qs);
    focusField(First);
}

void RondoRusu_frm::deleteEntry(int row)
{
    // Copied by value because reload inside the callback replaces m_stops.
    const DeliveryStop s = m_stops[row];
    const QString period = u"%1～%2"_qs.arg(s.first.toString(u"M/d"_qs), s.last.toString(u"M/d"_qs));
    askAndDelete(
        u"%1 の留守止めを削除しますか？"_qs.arg(period),
        [&] {
            // The stop is found by customer, first day and product; m_changed tells the contract
            // screen to show its stop again.
            DeleteStops(services().db(), s.customer, s.first, s.product);
            m_changed = true;
            if (m_editing && *m_editing == s)
                newEntry();
            reload(row);
        },
        u"%1 の留守止めを削除しました。"_qs.arg(period));
}

bool RondoRusu_frm::enterField(int index)
{
    const QString typed = field(Field(index))->text().trimmed();
    if (index == First || index == Last) {
        if (!typed.isEmpty() && !ContractPeriod::ParseDate(typed).isValid()) {
            alert((index == First ? u"開始日"_qs : u"終了日"_qs) + u"を yyyymmdd の日付で入力してください。"_qs);
            focusField(index);
            return false;
        }
        // Typing 20240803 as the first day with an empty last day copies it into the last day,
        // making a one-day stop; a last day already typed is kept.
        if (index == First && !typed.isEmpty() && field(Last)->text().trimmed().isEmpty())
            field(Last)->setText(typed); // a one-day stop unless the operator types more
    } else if (index == Product) {
        showProductName(allProducts());
        // Blank is allowed here, since it means every product.
        if (!typed.isEmpty() && productName()->text().isEmpty()) {
            alert(u"商品が登録されていません。"_qs);
            focusField(index);
            return false;
        }
    }
    return true;
}

void RondoRusu_frm::save()
{
    DeliveryStop stop;
    stop.customer = customer();
    stop.first = ContractPeriod::ParseDate(field(First)->text().trimmed());
    stop.last = ContractPeriod::ParseDate(field(Last)->text().trimmed());
    const QString typedProduct = field(Product)->text().trimmed();
    stop.product = typedProduct.isEmpty() ? QString() : ProductCodeKey(typedProduct);
    stop.note = field(Note)->text().trimmed();

    Context &ctx = services().context();
    QString status = u"保存しました。"_qs;
    bool refused = false;
    const bool done = storeWork([&] {
        // m_editing goes to CheckStop too, the stored stop that this entry replaces.
        if (const std::optional<StopProblem> problem = CheckStop(ctx.YearDatabase, stop, m_editing)) {
            // Turns StopProblem's field number into the entry field that gets the cursor; its
            // first two numbers both point at the first day.
            static const Field fieldOf[] = {First, First, Last, Product, Note}; // by StopProblem::Field
            refuse(problem->message, fieldOf[problem->field]);
            refused = true;
            return;
        }
        SaveStop(ctx.YearDatabase, stop, m_editing);
        // Set as soon as the stop is stored, even if the operator then chooses to leave the slips
        // as they are.
        m_changed = true;
        // With no made lines on the stop's days, nothing is asked and the status stays "保存しました。".
        if (const int lines = m_slips.count(ctx.YearDatabase, stop); lines > 0) {
            const QString question = u"作成済みの伝票があります。留守止めの日の明細 %1 件を今すぐ伝票から外しますか？\n"
                                     u"（外すと請求台帳も直ります。残す場合は請求書発行で直せます。）"_qs.arg(lines);
            status = askAboutMadeSlips(question, u"外す"_qs, u"残す"_qs, [&] {
                // The status reports the number takeOut returns, which is not necessarily the
                // count offered in the question.
                return u"留守止めの日の明細 %1 件を伝票から外しました。"_qs.arg(m_slips.takeOut(ctx, stop));
            });
        }
    });
    if (!done || refused)
        return;
    reload();
    const int row = rowOf(m_stops, stop);
    saved(row, status);
}
