#include "masters/screens/RondoRusu_frm.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/ProductCodes.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "masters/ContractPeriod.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <stdexcept>

namespace {

constexpr int FormWidth = 8400;
constexpr int FormHeight = 5460;
constexpr int ListTop = 600, ListHeight = 2220;
constexpr int FieldTop = 3000;

QString dateText(const QDate &d)
{
    return ContractPeriod::DateText(d);
}

} // namespace

RondoRusu_frm::RondoRusu_frm(ScreenServices &services, int customer, const MadeSlipLines &slips, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_customer(customer)
    , m_slips(slips)
{
    setObjectName(u"RondoRusu_frm"_qs);
    setWindowTitle(u"留守止め"_qs);
    setModal(true);
    placeTwips(this, 0, 0, FormWidth, FormHeight);
    setFixedSize(size());

    const QString name = CodeLookups::CodeName(services.db(), u"Tor"_qs, customer);
    placeLabel(this, u"戸配先  %1  %2"_qs.arg(customer).arg(name == CodeLookups::NoMatch ? QString() : name.trimmed()),
               240, 180, 6000);
    m_mode = placeLabel(this, QString(), 6480, 180, 1680, Qt::AlignRight | Qt::AlignVCenter);

    m_list = new QTableWidget(0, 4, this);
    m_list->setObjectName(u"list"_qs);
    m_list->setHorizontalHeaderLabels({u"開始日"_qs, u"終了日"_qs, u"商品"_qs, u"備考"_qs});
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTabKeyNavigation(false);
    placeTwips(m_list, 240, ListTop, FormWidth - 480, ListHeight);
    m_list->setColumnWidth(0, twipsToPx(1200));
    m_list->setColumnWidth(1, twipsToPx(1200));
    m_list->setColumnWidth(2, twipsToPx(2700));
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->installEventFilter(this);

    const struct
    {
        const char16_t *caption;
        int left, top, width, maxBytes;
    } fields[4] = {
        {u"開始日", 1200, FieldTop, 1200, 8},
        {u"終了日", 3600, FieldTop, 1200, 8},
        {u"商品", 1200, FieldTop + 450, 1800, 13},
        {u"備考", 1200, FieldTop + 900, 3000, StopNoteBytes},
    };
    placeLabel(this, QString::fromUtf16(fields[0].caption), 240, FieldTop + 15, 900);
    placeLabel(this, u"～"_qs, 2520, FieldTop + 15, 960, Qt::AlignCenter);
    placeLabel(this, QString::fromUtf16(fields[2].caption), 240, FieldTop + 465, 900);
    placeLabel(this, QString::fromUtf16(fields[3].caption), 240, FieldTop + 915, 900);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(u"ebox%1"_qs.arg(i));
        placeTwips(box, fields[i].left, fields[i].top, fields[i].width, 330);
        SetMaxBytes(box, fields[i].maxBytes);
        box->installEventFilter(this);
        m_fields[i] = box;
    }
    m_productName = placeLabel(this, QString(), 3120, FieldTop + 465, 4800);
    m_productName->setObjectName(u"productName"_qs);
    m_status = placeLabel(this, u"商品を空けると全商品を止めます。日付は yyyymmdd で入力します。"_qs, 240,
                          FieldTop + 1380, FormWidth - 480);
    m_status->setObjectName(u"status"_qs);
    placeLabel(this, u"↑↓:選択  Enter:訂正  F1:新規  F2:削除  F6:一覧  F10:保存  Esc:閉じる"_qs, 240,
               FormHeight - 600, FormWidth - 480);

    reload();
    newStop();
    if (!m_stops.empty())
        m_list->setFocus();
}

void RondoRusu_frm::alert(const QString &text)
{
    ShowAlert(text, m_services.context().settings, this);
}

void RondoRusu_frm::focusField(int index)
{
    SelectAllText(m_fields[index]);
}

int RondoRusu_frm::currentRow() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < static_cast<int>(m_stops.size()) ? row : -1;
}

void RondoRusu_frm::reload(int select)
{
    Database &db = m_services.db();
    m_stops = ReadStops(db, m_customer);
    m_list->setRowCount(static_cast<int>(m_stops.size()));
    for (int r = 0; r < static_cast<int>(m_stops.size()); ++r) {
        const DeliveryStop &s = m_stops[r];
        QString product = u"全商品"_qs;
        if (!s.product.isEmpty()) {
            const QString n = CodeLookups::ProductName(db, s.product);
            product = StripLeadingZeros(s.product) + u' ' + (n == CodeLookups::NoMatch ? QString() : n.trimmed());
        }
        const QString cells[4] = {s.first.toString(u"yyyy/MM/dd"_qs), s.last.toString(u"yyyy/MM/dd"_qs), product,
                                  s.note};
        for (int c = 0; c < 4; ++c)
            m_list->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!m_stops.empty())
        m_list->setCurrentCell(std::clamp(select, 0, static_cast<int>(m_stops.size()) - 1), 0);
}

void RondoRusu_frm::newStop()
{
    m_editing.reset();
    for (QLineEdit *box : m_fields)
        box->clear();
    m_productName->clear();
    m_mode->setText(u"新規"_qs);
    focusField(First);
}

void RondoRusu_frm::changeStop(int row)
{
    if (row < 0) {
        QApplication::beep();
        return;
    }
    const DeliveryStop &s = m_stops[row];
    m_editing = s;
    m_fields[First]->setText(dateText(s.first));
    m_fields[Last]->setText(dateText(s.last));
    m_fields[Product]->setText(StripLeadingZeros(s.product));
    if (s.product.isEmpty())
        m_fields[Product]->clear();
    m_fields[Note]->setText(s.note);
    showProductName();
    m_mode->setText(u"訂正"_qs);
    focusField(First);
}

void RondoRusu_frm::deleteStop(int row)
{
    if (row < 0) {
        QApplication::beep();
        return;
    }
    const DeliveryStop s = m_stops[row];
    if (!AskYesNo(u"%1～%2 の留守止めを削除しますか？"_qs.arg(s.first.toString(u"M/d"_qs), s.last.toString(u"M/d"_qs)),
                  u"はい"_qs, u"いいえ"_qs, m_services.context().settings, this))
        return;
    try {
        DeleteStops(m_services.db(), s.customer, s.first, s.product);
    } catch (const StoreError &e) {
        m_status->setText(u"削除できませんでした。"_qs);
        alert(u"削除できませんでした。"_qs + u'\n' + e.description());
        return;
    }
    m_changed = true;
    if (m_editing && *m_editing == s)
        newStop();
    reload(row);
    m_status->setText(u"%1～%2 の留守止めを削除しました。"_qs.arg(s.first.toString(u"M/d"_qs), s.last.toString(u"M/d"_qs)));
    m_list->setFocus();
}

void RondoRusu_frm::showProductName()
{
    const QString typed = m_fields[Product]->text().trimmed();
    if (typed.isEmpty()) {
        m_productName->setText(u"全商品"_qs);
        return;
    }
    const QString n = CodeLookups::ProductName(m_services.db(), ProductCodeKey(typed));
    m_productName->setText(n == CodeLookups::NoMatch ? QString() : n.trimmed());
}

bool RondoRusu_frm::enterField(int index)
{
    const QString typed = m_fields[index]->text().trimmed();
    if (index == First || index == Last) {
        if (!typed.isEmpty() && !ContractPeriod::ParseDate(typed).isValid()) {
            alert((index == First ? u"開始日"_qs : u"終了日"_qs) + u"を yyyymmdd の日付で入力してください。"_qs);
            focusField(index);
            return false;
        }
        if (index == First && !typed.isEmpty() && m_fields[Last]->text().trimmed().isEmpty())
            m_fields[Last]->setText(typed); // a one-day stop unless the operator types more
    } else if (index == Product) {
        showProductName();
        if (!typed.isEmpty() && m_productName->text().isEmpty()) {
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
    stop.customer = m_customer;
    stop.first = ContractPeriod::ParseDate(m_fields[First]->text().trimmed());
    stop.last = ContractPeriod::ParseDate(m_fields[Last]->text().trimmed());
    const QString typedProduct = m_fields[Product]->text().trimmed();
    stop.product = typedProduct.isEmpty() ? QString() : ProductCodeKey(typedProduct);
    stop.note = m_fields[Note]->text().trimmed();

    Context &ctx = m_services.context();
    QString status = u"保存しました。"_qs;
    try {
        if (const std::optional<StopProblem> problem = CheckStop(ctx.YearDatabase, stop, m_editing)) {
            // The line says what became of this save, not of the one before.
            m_status->setText(u"保存していません。"_qs + problem->message);
            alert(problem->message);
            switch (problem->field) {
            case StopProblem::Last:
                focusField(Last);
                break;
            case StopProblem::Product:
                focusField(Product);
                break;
            case StopProblem::Note:
                focusField(Note);
                break;
            default:
                focusField(First);
                break;
            }
            return;
        }
        SaveStop(ctx.YearDatabase, stop, m_editing);
        m_changed = true;
        if (const int lines = m_slips.count(ctx.YearDatabase, stop); lines > 0) {
            const QString question = u"作成済みの伝票があります。留守止めの日の明細 %1 件を今すぐ伝票から外しますか？\n"
                                     u"（外すと請求台帳も直ります。残す場合は請求書発行で直せます。）"_qs.arg(lines);
            if (AskYesNo(question, u"外す"_qs, u"残す"_qs, ctx.settings, this)) {
                const int taken = m_slips.takeOut(ctx, stop);
                status = u"留守止めの日の明細 %1 件を伝票から外しました。"_qs.arg(taken);
            } else {
                status = u"作成済みの伝票は元のままです。"_qs;
            }
        }
    } catch (const StoreError &e) {
        m_status->setText(u"保存できませんでした。データは元のままです。"_qs);
        alert(u"保存できませんでした。データは元のままです。"_qs + u'\n' + e.description());
        return;
    } catch (const std::invalid_argument &e) {
        // Refused inside the save: another terminal saved an overlapping stop meanwhile.
        const QString reason = QString::fromStdString(e.what());
        m_status->setText(u"保存していません。"_qs + reason);
        alert(reason);
        focusField(First);
        return;
    }
    int row = 0;
    reload();
    for (int r = 0; r < static_cast<int>(m_stops.size()); ++r)
        if (m_stops[r] == stop)
            row = r;
    reload(row);
    newStop();
    m_status->setText(status);
    m_list->setFocus();
}

bool RondoRusu_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    switch (key) {
    case Qt::Key_Escape:
        accept();
        return true;
    case Qt::Key_F1:
        newStop();
        return true;
    case Qt::Key_F10:
        for (int i = 0; i < 4; ++i)
            if (watched == m_fields[i] && !enterField(i))
                return true;
        save();
        return true;
    default:
        break;
    }
    if (watched == m_list) {
        switch (key) {
        case Qt::Key_Return:
            changeStop(currentRow());
            return true;
        case Qt::Key_F2:
        case Qt::Key_Delete:
            deleteStop(currentRow());
            return true;
        default:
            return false; // Up/Down move through the list
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != m_fields[i])
            continue;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            if (!enterField(i))
                return true;
            if (i == Note && key == Qt::Key_Return)
                save();
            else if (i < Note)
                focusField(i + 1);
            return true;
        case Qt::Key_Up:
            if (i == First)
                m_list->setFocus();
            else
                focusField(i - 1);
            return true;
        case Qt::Key_F6:
            if (i == Product) {
                if (const std::optional<QString> picked = m_services.lookup(u"Hin"_qs)) {
                    m_fields[Product]->setText(*picked);
                    showProductName();
                }
                focusField(Product);
            }
            return true;
        default:
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RondoRusu_frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
