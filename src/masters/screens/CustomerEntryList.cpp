/*
 * Implements a modal dialog for one customer's entry lines. A read-only table lists the entries,
 * and below it is a row of FieldCount line edits, with the product field taken from Layout. The
 * dialog filters keys from the list and from every field. Function keys go first through m_keys,
 * then list keys (edit, delete), then field navigation that runs enterField before the cursor may
 * move. Saves and deletes go through storeWork and askAndDelete. These turn StoreError into a
 * status line and an alert, and refuse, saved and askAboutMadeSlips set the status text that
 * reports each outcome.
 */
#include "masters/screens/CustomerEntryList.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/ProductCodes.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int FormWidth = 8400;
constexpr int FormHeight = 5460;
constexpr int ListTop = 600, ListHeight = 2220;

} // namespace

CustomerEntryList::CustomerEntryList(ScreenServices &services, int customer, const Layout &layout, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_customer(customer)
    , m_productField(layout.productField)
{
    setObjectName(layout.objectName);
    setWindowTitle(layout.title);
    setModal(true);
    placeTwips(this, 0, 0, FormWidth, FormHeight);
    // The dialog's size is fixed to its placed twips size.
    setFixedSize(size());

    const QString name = CodeLookups::CodeName(services.db(), u"Tor"_qs, customer);
    // A customer without a name match shows only its number.
    placeLabel(this, u"戸配先  %1  %2"_qs.arg(customer).arg(name == CodeLookups::NoMatch ? QString() : name.trimmed()),
               240, 180, 6000);
    m_mode = placeLabel(this, QString(), 6480, 180, 1680, Qt::AlignRight | Qt::AlignVCenter);

    m_list = new QTableWidget(0, static_cast<int>(layout.columns.size()), this);
    m_list->setObjectName(u"list"_qs);
    m_list->setHorizontalHeaderLabels(layout.columns);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTabKeyNavigation(false);
    placeTwips(m_list, 240, ListTop, FormWidth - 480, ListHeight);
    for (int c = 0; c < static_cast<int>(layout.columnWidths.size()); ++c)
        m_list->setColumnWidth(c, twipsToPx(layout.columnWidths[static_cast<size_t>(c)]));
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The filter on the list and on each field routes their keys to eventFilter before the widgets
    // see them.
    m_list->installEventFilter(this);

    for (int i = 0; i < FieldCount; ++i) {
        const FieldPlace &f = layout.fields[static_cast<size_t>(i)];
        auto *box = new QLineEdit(this);
        box->setObjectName(u"ebox%1"_qs.arg(i));
        placeTwips(box, f.left, f.top, f.width, 330);
        SetMaxBytes(box, f.maxBytes);
        box->installEventFilter(this);
        m_fields[static_cast<size_t>(i)] = box;
    }
    // F10 first takes the field it is typed in (a refused field keeps the cursor).
    m_keys = FunctionKeys({
        {Qt::Key_Escape, QString(), [this] { accept(); }},
        {Qt::Key_F1, QString(), [this] { newEntry(); }},
        {Qt::Key_F10, QString(),
         [this](int &key, const QObject *field) {
             // The key is consumed in any case. If the focused field is refused by enterField,
             // save is skipped and the cursor stays there.
             key = 0;
             for (int i = 0; i < FieldCount; ++i)
                 if (field == m_fields[static_cast<size_t>(i)] && !enterField(i))
                     return;
             save();
         }},
        {Qt::Key_F6, QString(),
         [this] {
             // A picked code is written into the product field and entered at once. Focus returns
             // to that field even when nothing was picked.
             if (const std::optional<QString> picked = m_services.lookup(u"Hin"_qs)) {
                 m_fields[static_cast<size_t>(m_productField)]->setText(*picked);
                 enterField(m_productField);
             }
             focusField(m_productField);
         },
         [this](const QObject *f) { return f == m_fields[static_cast<size_t>(m_productField)]; }},
    });
    m_productName = placeLabel(this, QString(), layout.productNameLeft, layout.productNameTop, 4800);
    m_productName->setObjectName(u"productName"_qs);
    m_status = placeLabel(this, layout.guidance, 240, layout.statusTop, FormWidth - 480);
    m_status->setObjectName(u"status"_qs);
    placeLabel(this, u"↑↓:選択  Enter:訂正  F1:新規  F2:削除  F6:一覧  F10:保存  Esc:閉じる"_qs, 240,
               FormHeight - 600, FormWidth - 480);
}

void CustomerEntryList::alert(const QString &text)
{
    ShowAlert(text, m_services.context().settings, this);
}

void CustomerEntryList::focusField(int index)
{
    SelectAllText(m_fields[static_cast<size_t>(index)]);
}

int CustomerEntryList::currentRow() const
{
    const int row = m_list->currentRow();
    // A table row beyond entryCount counts as no entry, and so does having no current row. Either
    // case gives −1.
    return row >= 0 && row < entryCount() ? row : -1;
}

void CustomerEntryList::showRows(const std::vector<QStringList> &rows, int select, const std::vector<int> &rightAligned)
{
    m_list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList &cells = rows[static_cast<size_t>(r)];
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // rightAligned holds column indices, and cells in those columns align right.
            if (std::find(rightAligned.begin(), rightAligned.end(), c) != rightAligned.end())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(r, c, item);
        }
    }
    if (!rows.empty())
        m_list->setCurrentCell(std::clamp(select, 0, static_cast<int>(rows.size()) - 1), 0);
}

void CustomerEntryList::clearFields()
{
    for (QLineEdit *box : m_fields)
        box->clear();
    m_productName->clear();
    m_mode->setText(u"新規"_qs);
    focusField(0);
}

void CustomerEntryList::showProductName(const QString &blankCaption)
{
    // The typed code is looked up in its stored key form (ProductCodeKey). A code with no match
    // shows nothing, and an empty field shows blankCaption.
    const QString typed = m_fields[static_cast<size_t>(m_productField)]->text().trimmed();
    if (typed.isEmpty()) {
        m_productName->setText(blankCaption);
        return;
    }
    const QString n = CodeLookups::ProductName(m_services.db(), ProductCodeKey(typed));
    m_productName->setText(n == CodeLookups::NoMatch ? QString() : n.trimmed());
}

void CustomerEntryList::askAndDelete(const QString &question, const std::function<void()> &remove, const QString &done)
{
    // Answering no leaves the status and focus as they were.
    if (!AskYesNo(question, u"はい"_qs, u"いいえ"_qs, m_services.context().settings, this))
        return;
    try {
        remove();
    } catch (const StoreError &e) {
        m_status->setText(u"削除できませんでした。"_qs);
        alert(u"削除できませんでした。"_qs + u'\n' + e.description());
        return;
    }
    m_status->setText(done);
    m_list->setFocus();
}

bool CustomerEntryList::storeWork(const std::function<void()> &work)
{
    try {
        work();
    } catch (const StoreError &e) {
        m_status->setText(u"保存できませんでした。データは元のままです。"_qs);
        alert(u"保存できませんでした。データは元のままです。"_qs + u'\n' + e.description());
        return false;
    } catch (const std::invalid_argument &e) {
        refuse(QString::fromStdString(e.what()), 0);
        return false;
    }
    return true;
}

// The line says what became of this save, not of the one before.
void CustomerEntryList::refuse(const QString &message, int field)
{
    m_status->setText(u"保存していません。"_qs + message);
    alert(message);
    focusField(field);
}

void CustomerEntryList::saved(int select, const QString &text)
{
    // The selection is clamped to the entries left after the save.
    if (entryCount() > 0)
        m_list->setCurrentCell(std::clamp(select, 0, entryCount() - 1), 0);
    // The status is set after newEntry, so the line reports this save.
    newEntry();
    m_status->setText(text);
    m_list->setFocus();
}

QString CustomerEntryList::askAboutMadeSlips(const QString &question, const QString &yes, const QString &no,
                                             const std::function<QString()> &write)
{
    // On no, write is not called, and the already made slips are reported as unchanged.
    if (AskYesNo(question, yes, no, m_services.context().settings, this))
        return write();
    return u"作成済みの伝票は元のままです。"_qs;
}

bool CustomerEntryList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    // The function keys are tried first, so F1/F6/F10/Esc work from the list and from every field.
    if (m_keys.takes(key, watched))
        return true;
    if (watched == m_list) {
        const int row = currentRow();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_F2:
        case Qt::Key_Delete:
            // Return, F2 and Delete need an entry row and beep without one. Up and Down fall
            // through to the table itself.
            if (row < 0)
                QApplication::beep();
            else if (key == Qt::Key_Return)
                editEntry(row);
            else
                deleteEntry(row);
            return true;
        default:
            return false; // Up/Down move through the list
        }
    }
    constexpr int last = FieldCount - 1;
    for (int i = 0; i < FieldCount; ++i) {
        if (watched != m_fields[static_cast<size_t>(i)])
            continue;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            // A refused field keeps the cursor. Return on the last field saves, and Down there
            // stays put.
            if (!enterField(i))
                return true;
            if (i == last && key == Qt::Key_Return)
                save();
            else if (i < last)
                focusField(i + 1);
            return true;
        case Qt::Key_Up:
            // Up from the first field goes back to the list.
            if (i == 0)
                m_list->setFocus();
            else
                focusField(i - 1);
            return true;
        default:
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CustomerEntryList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes with accept rather than QDialog's default reject, so the result is the
        // same as the Esc function key.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
