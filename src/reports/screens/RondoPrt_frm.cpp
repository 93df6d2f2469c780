/*
 * Shows three stacked buttons and an Excel check box. Two buttons print the customer ledger list
 * in delivery or code order through PrintListToOutput and keep the result in lastResult. The third
 * calls the renumber callback set by the opener. A CommandGrid moves between the buttons. Esc
 * closes the window both from a button (eventFilter) and from the window itself (keyPressEvent).
 */
#include "reports/screens/RondoPrt_frm.h"

#include "framework/Context.h"
#include "framework/screens/CommandGrid.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "reports/CustomerLedgerList.h"
#include "reports/screens/ListPrinting.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

RondoPrt_frm::RondoPrt_frm(ScreenServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(u"RondoPrt_frm"_qs);
    setWindowTitle(u"戸配先台帳"_qs);
    placeHeading(this, u"戸配先台帳"_qs, 240, 360, 4800, Qt::AlignCenter);
    const QString captions[3] = {u"配達順に印刷"_qs, u"ｺｰﾄﾞ順に印刷"_qs, u"順路再設定"_qs};
    for (int i = 0; i < 3; ++i) {
        Command[static_cast<size_t>(i)] = new QPushButton(captions[i], this);
        QPushButton *b = Command[static_cast<size_t>(i)];
        b->setObjectName(u"Command%1"_qs.arg(i));
        b->setAutoDefault(false);
        // The buttons are 600 twips apart, with tops at 1080, 1680 and 2280.
        placeTwips(b, 1320, 1080 + i * 600, 2640, 480);
        b->installEventFilter(this);
    }
    connect(Command[0], &QPushButton::clicked, this, [this] { printList(true); });
    connect(Command[1], &QPushButton::clicked, this, [this] { printList(false); });
    connect(Command[2], &QPushButton::clicked, this, &RondoPrt_frm::renumberRoutes);
    auto *grid = new CommandGrid(this, {{Command[0], Command[1], Command[2]}});
    ExcelChoice = AddExcelChoice(this, 1320, 2880, 3720);
    placeTwips(this, 0, 0, 5280, 3480);
    setFixedSize(size());
    // Initial focus goes to the first button through the grid, so the grid starts its walk from
    // the top.
    grid->focus(Command[0]);
}

void RondoPrt_frm::printList(bool deliveryOrder)
{
    Context &ctx = m_services.context();
    try {
        lastResult = PrintListToOutput(ctx.settings, this, u"戸配先台帳"_qs, prompts, [&](const ListOutput &out) {
            return PrintCustomerLedgerList(ctx, deliveryOrder ? LedgerListOrder::Delivery : LedgerListOrder::Code, out);
        }, ExcelChoice->isChecked());
    } catch (const StoreError &e) {
        // Cleared so lastResult never holds an earlier list after a failed print.
        lastResult = {};
        ShowAlert(u"印刷できませんでした。\n"_qs + e.description(), ctx.settings, this);
    }
}

void RondoPrt_frm::renumberRoutes()
{
    // When no callback has been handed in, the button does nothing.
    if (renumber)
        renumber(this);
}

bool RondoPrt_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // A button with focus receives Esc before the window does, so Esc is caught here as well as in
    // keyPressEvent.
    for (QPushButton *button : Command) {
        if (watched == button && key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RondoPrt_frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
