/*
 * Extends PeriodListForm's boxes with a 2×2 block of buttons and a five-column grid of product
 * sales. Action buttons fill the grid from ProductSalesRows, and PrtAll buttons print with
 * PrintProductSales through runPrint. Both first take the month from monthOrComplain and stop when
 * it returns 0. A CommandGrid walks the buttons, and its leaveUp and leaveDown hooks return to
 * ebox[1] or enter the grid. eventFilter adds Up from the grid's first row and Esc on the buttons,
 * then hands every event to PeriodListForm. printList is overridden to do nothing, so the base
 * form's own print step has no effect here.
 */
#include "reports/screens/RondoHinBetuUri_frm.h"

#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/ProductCodes.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/CommandGrid.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/GridColumns.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

RondoHinBetuUri_frm::RondoHinBetuUri_frm(ScreenServices &services, QWidget *parent)
    : PeriodListForm(services, u"RondoHinBetuUri_frm"_qs, u"商品別売上集計"_qs, 2, false, QString(), parent)
{
    // A scale of zero or less falls back to 1.0. Column widths are twips divided by 15, so a
    // 1600-twip column is about 106 pixels at scale 1.
    const double scale = services.context().settings.ScreenScale > 0 ? services.context().settings.ScreenScale : 1.0;
    const QString captions[4] = {u"最新の情報に更新(１～末日)"_qs, u"最新の情報に更新(会社締日)"_qs,
                                 u"全件印刷（１～末日）"_qs, u"全件印刷（会社締日）"_qs};
    // Two rows under the boxes, the calendar month on the left and the company period on the
    // right, each as wide as its longest caption needs.
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(captions[i], this);
        button->setAutoDefault(false);
        // i % 2 picks the column (x 240 or 4320) and i / 2 the row (y 1680 or 2130). For example i
        // = 3 places PrtAll[1] at the bottom right.
        placeTwips(button, 240 + (i % 2) * 4080, 1680 + (i / 2) * 450, 3960, 390);
        button->installEventFilter(this);
        (i < 2 ? Action : PrtAll)[static_cast<size_t>(i % 2)] = button;
        button->setObjectName(i < 2 ? u"Action%1"_qs.arg(i) : u"PrtAll%1"_qs.arg(i - 2));
    }
    // Each inner list pairs a refresh button with the print button for the same period.
    auto *grid = new CommandGrid(this, {{Action[0], PrtAll[0]}, {Action[1], PrtAll[1]}});
    grid->leaveUp = [this] { SelectAllText(ebox[1]); };
    // Down from the buttons enters the grid only when it has rows. Otherwise focus stays where it
    // is.
    grid->leaveDown = [this] {
        if (List->rowCount() > 0)
            List->setFocus();
    };
    connect(Action[0], &QPushButton::clicked, this, [this] { fillGrid(ProductPeriodKind::CalendarMonth); });
    connect(Action[1], &QPushButton::clicked, this, [this] { fillGrid(ProductPeriodKind::CompanyPeriod); });
    connect(PrtAll[0], &QPushButton::clicked, this, [this] { print(ProductPeriodKind::CalendarMonth); });
    connect(PrtAll[1], &QPushButton::clicked, this, [this] { print(ProductPeriodKind::CompanyPeriod); });

    List = new QTableWidget(0, 5, this);
    List->setObjectName(u"List"_qs);
    List->setHorizontalHeaderLabels({u"商品コード"_qs, u"商 品 名"_qs, u"本数"_qs, u"平均単価"_qs, u"販売金額"_qs});
    List->verticalHeader()->hide();
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont f = List->font();
    f.setPointSizeF(9);
    List->setFont(f);
    const int widths[5] = {1600, 1800, 1200, 1200, 1200};
    for (int c = 0; c < 5; ++c)
        List->setColumnWidth(c, static_cast<int>(widths[c] * scale / 15));
    // The code column's width is passed through CodeColumnWidth, starting from the scaled 1600
    // twips.
    List->setColumnWidth(0, CodeColumnWidth(List, List->columnWidth(0)));
    // The name takes what the whole code leaves of the grid's width.
    List->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    List->installEventFilter(this);
    placeTwips(List, 240, 2640, 8040, 4800);
    placeTwips(this, 0, 0, 8520, 7680);
    // Action[0] is the button that focus goes to after the boxes.
    setAfterBoxes(Action[0]);
    finishSetup();
}

void RondoHinBetuUri_frm::fillGrid(ProductPeriodKind kind)
{
    // A 0 means monthOrComplain has already refused the month.
    const int m = monthOrComplain();
    if (m == 0)
        return;
    Context &ctx = m_services.context();
    std::vector<ProductSalesRow> rows;
    try {
        // On a StoreError the grid keeps its previous rows.
        rows = ProductSalesRows(ctx, {m, kind, yearText()});
    } catch (const StoreError &e) {
        ShowAlert(u"集計できませんでした。\n"_qs + e.description(), ctx.settings, this);
        return;
    }
    // The grid is resized to the new result, and every cell below is replaced.
    List->setRowCount(static_cast<int>(rows.size()));
    const auto cell = [](const QString &text, bool right) {
        auto *item = new QTableWidgetItem(text);
        if (right)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ProductSalesRow &p = rows[static_cast<size_t>(r)];
        // Codes are shown without leading zeros. The three number columns are right-aligned.
        List->setItem(r, 0, cell(StripLeadingZeros(p.code), false));
        List->setItem(r, 1, cell(p.name, false));
        List->setItem(r, 2, cell(FormatRight(p.quantity, u"##,##0"_qs), true));
        List->setItem(r, 3, cell(FormatRight(p.averagePrice, u"#,###,###.00"_qs), true));
        List->setItem(r, 4, cell(FormatRight(p.sales, u"###,###,##0"_qs), true));
    }
    // Focus moves into the grid only when there is a first row to land on. An empty result leaves
    // focus on the button.
    if (!rows.empty()) {
        List->setFocus();
        List->setCurrentCell(0, 0);
    }
}

void RondoHinBetuUri_frm::print(ProductPeriodKind kind)
{
    const int m = monthOrComplain();
    if (m == 0)
        return;
    Context &ctx = m_services.context();
    const ProductSalesRequest request{m, kind, yearText()};
    // The lambda captures ctx and request by reference. That holds because runPrint is called
    // while both are in scope.
    runPrint(u"商品別売上集計"_qs, [&](const ListOutput &out) { return PrintProductSales(ctx, request, out); });
}

bool RondoHinBetuUri_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // currentRow() is −1 when the grid has no current row, so Up then also returns to
        // PrtAll[0].
        if (watched == List && key == Qt::Key_Up && List->currentRow() <= 0) {
            PrtAll[0]->setFocus();
            return true;
        }
        // Esc on any of the four buttons closes the screen. Every other key on them goes to the
        // base filter.
        for (QPushButton *b : {Action[0], Action[1], PrtAll[0], PrtAll[1]}) {
            if (watched == b && key == Qt::Key_Escape) {
                close();
                return true;
            }
        }
    }
    return PeriodListForm::eventFilter(watched, event);
}
