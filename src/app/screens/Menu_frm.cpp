/*
 * Builds and runs the main menu window: a title from the company row, the target year, the current
 * sales office, and one button per menu command in two columns driven by a CommandGrid. A button
 * click goes through RunMenuCommand to a catalog action or screen. Opened screens are tracked so
 * they can be closed together. Space switches the office and Esc asks to end. endProgram and
 * closeEvent share one shutdown (close the screens, close the database, emit programEnded), and
 * the m_ended flag lets it run only once.
 */
#include "app/screens/Menu_frm.h"

#include "app/MenuCommands.h"
#include "app/screens/ScreenCatalog.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/OperatingSettingsLoader.h"
#include "framework/screens/CommandGrid.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/TypedNumbers.h"
#include "store/Normalisers.h"
#include "store/screens/StoreErrorWindow.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Left column: 0-10, 23, 24, 27; right column: 11, 12, 26, 13-21, 25 (22 is hidden and has no place).
bool inLeftColumn(int index)
{
    // Index 22 falls outside these, so it is placed in the right column, but the constructor never
    // adds it to the grid.
    return index <= 10 || index == 23 || index == 24 || index == 27;
}

} // namespace

Menu_frm::Menu_frm(Context &ctx, const ScreenCatalog &catalog, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_ctx(ctx)
    , m_catalog(catalog)
{
    setWindowTitle(u"メニュー"_qs);
    setObjectName(u"Menu_frm"_qs);
    placeTwips(this, 0, 0, 8400, 8100);

    QString company;
    {
        // Only the first Com row is read, and the block ends the Statement at once; with no row
        // the title is just " 業務メニュー".
        Statement com(ctx.YearDatabase, u"SELECT Kaisya FROM Com"_qs);
        if (com.step())
            company = NullToEmpty(com.column(0)).trimmed();
    }
    const QString title = company + u" 業務メニュー"_qs;
    QFont titleFont(u"ＭＳ ゴシック"_qs, 18, QFont::Bold);
    // The grey label, created first, lies 30 twips below and right of the navy one and is drawn
    // beneath it, giving the title a shadow.
    m_title1 = new QLabel(title, this);
    m_title1->setObjectName(u"Title1"_qs);
    m_title1->setFont(titleFont);
    m_title1->setStyleSheet(u"color: #808080;"_qs);
    placeTwips(m_title1, 330, 270, 7800, 500);
    m_title0 = new QLabel(title, this);
    m_title0->setObjectName(u"Title0"_qs);
    m_title0->setFont(titleFont);
    m_title0->setStyleSheet(u"color: #000080;"_qs);
    placeTwips(m_title0, 300, 240, 7800, 500);

    auto *nendoLabel = new QLabel(u"対象年度"_qs, this);
    nendoLabel->setObjectName(u"nendoLabel"_qs);
    placeTwips(nendoLabel, 300, 900, 1000, 300);
    m_nendo = new QLabel(this);
    m_nendo->setObjectName(u"nendo"_qs);
    showTargetYear();
    placeTwips(m_nendo, 1350, 900, 900, 300);

    auto *eigLabel = new QLabel(u"営業所"_qs, this);
    eigLabel->setObjectName(u"eigLabel"_qs);
    placeTwips(eigLabel, 4200, 900, 900, 300);
    m_office = new QLabel(ctx.settings.SalesOfficeName, this);
    m_office->setObjectName(u"EigListBox"_qs);
    placeTwips(m_office, 5150, 900, 2800, 300);
    // Space changes the office: where there is more than one, the menu shows which is current.
    const bool offices = ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Eig"_qs).toInt() > 1;
    eigLabel->setVisible(offices);
    m_office->setVisible(offices);

    std::vector<std::vector<QPushButton *>> columns(2);
    // The vector has one slot per command and is filled by index, so every index must lie below
    // the command count or at() throws.
    m_commands.resize(MenuCommands().size());
    for (const MenuCommand &c : MenuCommands()) {
        auto *b = new QPushButton(c.caption, this);
        b->setObjectName(u"Command%1"_qs.arg(c.index));
        const bool isLeft = inLeftColumn(c.index);
        std::vector<QPushButton *> &column = columns[isLeft ? 0 : 1];
        // A button's row comes from the column's length before it. The hidden 22 takes the right
        // column's thirteenth slot at 1400 + 12 × 480 = 7160 but is not added, so 25 lands on the
        // same place.
        placeTwips(b, isLeft ? 600 : 4350, 1400 + static_cast<int>(column.size()) * 480, 3450, 420);
        if (c.index != 22)
            column.push_back(b);
        const QString name = c.name;
        connect(b, &QPushButton::clicked, this, [this, name] { RunMenuCommand(name); });
        // A command is disabled when the catalog has nothing under its name, as for 22 with its
        // empty name.
        b->setEnabled(m_catalog.has(c.name));
        // The filter lets the menu take Space and Esc before the focused button sees them.
        b->installEventFilter(this);
        if (c.index == 22)
            b->hide();
        m_commands.at(c.index) = b;
    }
    // Installed after the menu's own filter: the grid sees the keys first and leaves Space and
    // Esc to the menu.
    m_grid = new CommandGrid(this, std::move(columns));

    auto *info2 = new QLabel(u"ロンド"_qs, this);
    info2->setObjectName(u"Info2"_qs);
    info2->setStyleSheet(u"color: #808080;"_qs);
    placeTwips(info2, 6630, 7680, 1500, 400);
    auto *info = new QLabel(u"ロンド"_qs, this);
    info->setObjectName(u"Info"_qs);
    placeTwips(info, 6600, 7650, 1500, 400);
    setFixedSize(size());
    // The keys start on the first command the menu can open.
    m_grid->focus(m_grid->first());
}

void Menu_frm::RunMenuCommand(const QString &name)
{
    const MenuCommand *command = FindMenuCommand(name);
    if (!command || !m_catalog.has(name))
        return;
    // An empty table leaves the previous CurrentTable in place.
    if (!command->table.isEmpty())
        m_ctx.settings.CurrentTable = command->table;
    try {
        // An action under the name runs in place of a screen, and no window is tracked for it.
        if (auto a = m_catalog.actions.find(name); a != m_catalog.actions.end()) {
            (*a)(this);
            return;
        }
        openWindow(m_catalog.screens.value(name)(this));
    } catch (const StoreError &e) {
        ShowStoreError(e);
        endProgram();
    }
}

void Menu_frm::openWindow(QWidget *window)
{
    if (!window)
        return;
    // Closed screens delete themselves, and their QPointer entries in m_openScreens become null,
    // which closeOpenScreens skips.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_openScreens.append(window);
    ScaleForm(window, m_ctx.settings.ScreenScale);
    window->show();
    window->raise();
    window->activateWindow();
}

void Menu_frm::RunLedgerAfterWork()
{
    if (!m_catalog.ledgerAfterWork)
        return;
    if (AskYesNo(u"台帳処理を実行しますか?"_qs, u"はい"_qs, u"いいえ"_qs, m_ctx.settings.ScreenScale))
        m_catalog.ledgerAfterWork(this);
}

void Menu_frm::DoEndingAction()
{
    if (!AskYesNo(u"終了しますか？"_qs, u"はい"_qs, u"いいえ"_qs, m_ctx.settings.ScreenScale))
        return;
    // The ledger work runs here without its own question, since the operator has just confirmed
    // the end.
    if (m_catalog.ledgerAfterWork)
        m_catalog.ledgerAfterWork(this);
    // endProgram sets m_ended before it calls close(), so closeEvent does not repeat the ledger
    // work or the shutdown.
    endProgram();
}

void Menu_frm::closeOpenScreens()
{
    for (const QPointer<QWidget> &w : std::as_const(m_openScreens))
        if (w)
            w->close();
    m_openScreens.clear();
}

void Menu_frm::showTargetYear()
{
    m_nendo->setText(QString::number(TypedCode(FiscalYearCaption(m_ctx.settings))));
}

void Menu_frm::endProgram()
{
    // Both Esc and a store error can reach this; the flag makes the second call do nothing.
    if (m_ended)
        return;
    m_ended = true;
    closeOpenScreens();
    m_ctx.YearDatabase.close();
    QApplication::restoreOverrideCursor();
    close();
    emit programEnded();
}

void Menu_frm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        try {
            // A failure while changing the office ends the program rather than leaving the menu on
            // an office half set.
            NextSalesOffice(m_ctx);
        } catch (const StoreError &e) {
            ShowStoreError(e);
            endProgram();
            return;
        }
        m_office->setText(m_ctx.settings.SalesOfficeName);
        return;
    case Qt::Key_Escape:
        DoEndingAction();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // No command has the focus (a click on the background took it): the keys start again.
        m_grid->focus(m_grid->first());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The window sees the keys before its buttons: Space and Esc never press a button.
bool Menu_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Escape) {
            // Space and Esc are handled by the menu and consumed, so the button never receives
            // them.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Menu_frm::mousePressEvent(QMouseEvent *event)
{
    const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // A click with Shift, Ctrl and Alt all held opens the settings editor, if the catalog supplies
    // one.
    if ((event->modifiers() & all) == all && m_catalog.settingsEditor) {
        openWindow(m_catalog.settingsEditor(this));
        return;
    }
    QWidget::mousePressEvent(event);
}

void Menu_frm::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar asks about the ledger work, then shuts down as endProgram does,
    // without calling close() again.
    if (!m_ended) {
        RunLedgerAfterWork();
        m_ended = true;
        closeOpenScreens();
        m_ctx.YearDatabase.close();
        QApplication::restoreOverrideCursor();
        emit programEnded();
    }
    event->accept();
}
