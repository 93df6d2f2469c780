/*
 * Shows a product-by-day quantity grid for one customer: class and customer combo boxes, month and
 * closing-day boxes, refresh and print buttons, and a table with code, name and 31 day columns.
 * computePeriod turns the month and closing day into m_period through ProductGridPeriod, and
 * writeHeader labels the day columns from it. refresh recomputes both and fills the rows from
 * CustomerProductGrid. F9 in the grid prints m_period as last computed, while PrtAll replaces
 * m_period with ProductGridPrintPeriod for the month; both go through printGrid. Leaving the class
 * combo refills the customer list, and eventFilter drives the Return, Up and Down order: class,
 * customer, month, closing day, Action.
 */
#include "reports/screens/RondoSeiOrs_frm.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/ProductCodes.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/ChoiceKeys.h"
#include "framework/screens/ComboFill.h"
#include "framework/screens/CommandGrid.h"
#include "framework/screens/GridColumns.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "reports/screens/ListPrinting.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Day columns whose index is beyond the period's length get empty headers. A row's days past the
// 31st column are not shown.
constexpr int DayColumns = 31;
const QString KeysGuide = u"ＥＳＣ：戻る Ｆ－１：画面クリア Ｆ－９：印刷"_qs;

} // namespace

RondoSeiOrs_frm::RondoSeiOrs_frm(ScreenServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(u"RondoSeiOrs_frm"_qs);
    setWindowTitle(u"商品管理表"_qs);
    Context &ctx = services.context();
    // A scale of zero or less falls back to 1.0. Widths below are twips divided by 15, so a
    // 470-twip day column is about 31 pixels at scale 1.
    const double scale = ctx.settings.ScreenScale > 0 ? ctx.settings.ScreenScale : 1.0;

    placeLabel(this, u"得意先分類"_qs, 240, 240, 1200);
    placeLabel(this, u"得意先"_qs, 3840, 240, 900);
    for (int i = 0; i < 2; ++i) {
        cbox[static_cast<size_t>(i)] = new QComboBox(this);
        cbox[static_cast<size_t>(i)]->setObjectName(u"cbox%1"_qs.arg(i));
        // The class combo sits at x 1440 with width 2160, and the customer combo at x 4740 with
        // width 3360.
        placeTwips(cbox[static_cast<size_t>(i)], i == 0 ? 1440 : 4740, 210, i == 0 ? 2160 : 3360, 360);
        cbox[static_cast<size_t>(i)]->installEventFilter(this);
    }
    placeLabel(this, u"月度"_qs, 8400, 240, 600);
    ebox[0] = placeNumberBox(this, u"ebox0"_qs, 2, 9000, 225, 450);
    placeLabel(this, u"日締"_qs, 9600, 240, 600);
    ebox[1] = placeNumberBox(this, u"ebox1"_qs, 2, 10200, 225, 450);
    for (QLineEdit *box : ebox)
        box->installEventFilter(this);
    Action = new QPushButton(u"最新の情報に更新"_qs, this);
    Action->setObjectName(u"Action"_qs);
    PrtAll = new QPushButton(u"全件印刷（商品管理）"_qs, this);
    PrtAll->setObjectName(u"PrtAll"_qs);
    placeTwips(Action, 10920, 180, 2400, 420);
    placeTwips(PrtAll, 13440, 180, 2640, 420);
    ExcelChoice = AddExcelChoice(this, 16320, 225, 2880);
    for (QPushButton *b : {Action, PrtAll}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(Action, &QPushButton::clicked, this, &RondoSeiOrs_frm::refresh);
    connect(PrtAll, &QPushButton::clicked, this, &RondoSeiOrs_frm::printCalendarMonth);
    // → (or Tab) from "最新の情報に更新" to "全件印刷（商品管理）", ↑ back to the closing day, ↓ into the grid.
    auto *buttons = new CommandGrid(this, {{Action}, {PrtAll}});
    // Up from the refresh button selects the closing-day text so it can be retyped.
    buttons->leaveUp = [this] { SelectAllText(ebox[1]); };
    buttons->leaveDown = [this] { List->setFocus(); };
    for (QComboBox *box : cbox)
        ChoiceKeys::attach(box);

    List = new QTableWidget(0, 2 + DayColumns, this);
    List->setObjectName(u"List"_qs);
    List->verticalHeader()->hide();
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont f = List->font();
    f.setPointSizeF(9);
    List->setFont(f);
    // The code column's width is passed through CodeColumnWidth, starting from the scaled 1200
    // twips.
    List->setColumnWidth(0, CodeColumnWidth(List, static_cast<int>(1200 * scale / 15)));
    List->setColumnWidth(1, static_cast<int>(2800 * scale / 15));
    for (int c = 2; c < 2 + DayColumns; ++c)
        List->setColumnWidth(c, static_cast<int>(470 * scale / 15));
    List->installEventFilter(this);
    placeTwips(List, 240, 780, 18960, 7200);
    message = placeLabel(this, KeysGuide, 240, 8160, 18960);
    message->setObjectName(u"message"_qs);
    placeTwips(this, 0, 0, 19440, 8640);

    // The customer list is filtered by the class currently chosen. On a StoreError the screen
    // still opens, with whatever the combos hold.
    try {
        FillCustomerClassCombo(cbox[0], ctx.YearDatabase);
        FillCustomerCombo(ComboItemData(cbox[0]), cbox[1], ctx.YearDatabase);
    } catch (const StoreError &e) {
        ShowAlert(e.description(), ctx.settings, this);
    }
    // The month starts from DefaultListMonth for today, and the closing day from the company
    // setting.
    ebox[0]->setText(TrimStr(DefaultListMonth(ctx.settings, QDate::currentDate())));
    ebox[1]->setText(TrimStr(ctx.settings.ClosingDay));
    // The period and header are computed at opening, so the day columns are labelled before the
    // first refresh.
    computePeriod();
    writeHeader();
    cbox[0]->setFocus();
}

int RondoSeiOrs_frm::month() const
{
    // Any value outside 1..12 reads as 0, which callers treat as no month.
    const int m = TypedCode(ebox[0]->text());
    return m >= 1 && m <= 12 ? m : 0;
}

void RondoSeiOrs_frm::computePeriod()
{
    const int m = month();
    // An invalid month leaves m_period unchanged.
    if (m == 0)
        return;
    m_period = ProductGridPeriod(m_services.context(), m, TypedCode(ebox[1]->text()));
}

void RondoSeiOrs_frm::writeHeader()
{
    QStringList labels{u"商品コード"_qs, u"商 品 名"_qs};
    // Labels are day-of-month numbers counted from the start date. For example, a period starting
    // on the 21st of a 31-day month gives 21 … 31, then 1, 2, and so on.
    const int days = m_period.start.isValid() ? m_period.days() : 0;
    for (int j = 0; j < DayColumns; ++j)
        labels << (j < days ? FormatRight(m_period.start.addDays(j).day(), u"#####"_qs).trimmed() : QString());
    List->setHorizontalHeaderLabels(labels);
}

void RondoSeiOrs_frm::refresh()
{
    Context &ctx = m_services.context();
    if (month() == 0) {
        ShowAlert(u"月度は 1 から 12 までの数字で入れて下さい。"_qs, ctx.settings, this);
        SelectAllText(ebox[0]);
        return;
    }
    computePeriod();
    writeHeader();
    // Rows are cleared before the customer check, so a refresh with no customer shows only the new
    // header.
    List->setRowCount(0);
    const int customer = ComboItemData(cbox[1]);
    if (customer == 0)   // no customer chosen: the header of the period only
        return;
    std::vector<ProductGridRow> rows;
    try {
        rows = CustomerProductGrid(ctx, customer, m_period);
    } catch (const StoreError &e) {
        ShowAlert(e.description(), ctx.settings, this);
        return;
    }
    List->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ProductGridRow &p = rows[static_cast<size_t>(r)];
        List->setItem(r, 0, new QTableWidgetItem(StripLeadingZeros(p.code)));
        List->setItem(r, 1, new QTableWidgetItem(p.name));
        // A row's day cells beyond its own days stay empty.
        for (size_t j = 0; j < p.days.size() && j < DayColumns; ++j) {
            auto *item = new QTableWidgetItem(FormatRight(p.days[j], u"#,###"_qs).trimmed());
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            List->setItem(r, 2 + static_cast<int>(j), item);
        }
    }
    // Focus moves to the grid even when it is empty. The first cell is selected only when there
    // are rows.
    List->setFocus();
    if (!rows.empty())
        List->setCurrentCell(0, 0);
}

void RondoSeiOrs_frm::print()
{
    // Does nothing until some period has been computed. Otherwise the month sent is the month of
    // the period's end date; for example, a period from the 21st of May to the 20th of June prints
    // as month 6.
    if (!m_period.start.isValid())
        return;
    printGrid({m_period, m_period.end.month(), TypedCode(ebox[1]->text())});
}

void RondoSeiOrs_frm::printCalendarMonth()
{
    const int m = month();
    if (m == 0) {
        ShowAlert(u"月度は 1 から 12 までの数字で入れて下さい。"_qs, m_services.context().settings, this);
        SelectAllText(ebox[0]);
        return;
    }
    // Overwrites m_period, so a later F9 prints this period until the next refresh. The header is
    // not rewritten.
    m_period = ProductGridPrintPeriod(m_services.context(), m);
    printGrid({m_period, m, TypedCode(ebox[1]->text())});
}

void RondoSeiOrs_frm::printGrid(const ProductGridPrint &request)
{
    Context &ctx = m_services.context();
    try {
        lastResult = PrintListToOutput(ctx.settings, this, u"商品管理表"_qs, prompts,
                                       [&](const ListOutput &out) { return PrintProductGrid(ctx, request, out); },
                                       ExcelChoice->isChecked());
    } catch (const StoreError &e) {
        // Cleared so lastResult never holds an earlier list after a failed print.
        lastResult = {};
        ShowAlert(u"印刷できませんでした。\n"_qs + e.description(), ctx.settings, this);
    }
}

// Empties the grid, the customer choice and both boxes. m_period and the header stay as they were.
void RondoSeiOrs_frm::clearScreen()
{
    List->setRowCount(0);
    cbox[1]->setCurrentIndex(-1);
    ebox[0]->clear();
    ebox[1]->clear();
    cbox[0]->setFocus();
}

void RondoSeiOrs_frm::customerChosen()
{
    // Choosing a customer replaces the closing day with that customer's own. With no customer, the
    // box keeps its value.
    const int customer = ComboItemData(cbox[1]);
    if (customer != 0)
        ebox[1]->setText(TrimStr(CodeLookups::CustomerClosingDay(m_services.context().YearDatabase, customer)));
}

bool RondoSeiOrs_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // In a choice list the line says how to choose; elsewhere the screen's keys.
        const bool choice = watched == cbox[0] || watched == cbox[1];
        message->setText(choice ? ChoiceKeys::guide() + u"ＥＳＣ：戻る"_qs : KeysGuide);
    }
    // Leaving the class combo refills the customer list for the new class and then looks for the
    // customer that was chosen before. A StoreError is ignored so the focus change still goes
    // through.
    if (event->type() == QEvent::FocusOut && watched == cbox[0]) {
        const int current = ComboItemData(cbox[1]);
        try {
            FillCustomerCombo(ComboItemData(cbox[0]), cbox[1], m_services.context().YearDatabase);
            SelectComboByData(cbox[1], current);
        } catch (const StoreError &) {
        }
    }
    // Focus events handled above still reach the base filter.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    // Esc closes the screen from any watched control.
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // Return and Down both move forward from the combos. The boxes below move forward on Return
    // only.
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Down;
    if (watched == cbox[0] && forward) {
        cbox[1]->setFocus();
        return true;
    }
    if (watched == cbox[1]) {
        if (forward) {
            // The customer's closing day is filled in before the month gets focus.
            customerChosen();
            SelectAllText(ebox[0]);
            return true;
        }
        if (key == Qt::Key_Up) {
            cbox[0]->setFocus();
            return true;
        }
    }
    if (watched == ebox[0]) {
        if (key == Qt::Key_Return) {
            SelectAllText(ebox[1]);
            return true;
        }
        if (key == Qt::Key_Up) {
            cbox[1]->setFocus();
            return true;
        }
    }
    if (watched == ebox[1]) {
        if (key == Qt::Key_Return) {
            Action->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            SelectAllText(ebox[0]);
            return true;
        }
    }
    if (watched == List) {
        if (key == Qt::Key_Up && List->currentRow() <= 1) {
            Action->setFocus();
            return true;
        }
        // F1 and F9 are handled only while the grid has focus.
        if (key == Qt::Key_F1) {
            clearScreen();
            return true;
        }
        if (key == Qt::Key_F9) {
            print();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Covers Esc when no watched control consumed it, for example when the window itself has focus.
void RondoSeiOrs_frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
