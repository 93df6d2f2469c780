#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class CommandGrid;
class QLabel;
class QPushButton;
struct Context;
struct ScreenCatalog;

// The main menu: the program's first and last window. The arrow keys and Tab move the focus
// over the commands in their two columns and Return (or keypad Enter) opens the focused one
// (CommandGrid); Space cycles the sales office (shown beside "営業所" when there are several),
// Esc asks to end, the close box offers the ledger run, and Shift+Ctrl+Alt with a click on
// the background opens the system-settings editor.
class Menu_frm : public QWidget
{
    Q_OBJECT
public:
    Menu_frm(Context &ctx, const ScreenCatalog &catalog, QWidget *parent = nullptr);

    // Opens the screen or runs the task of a command name; an unknown or unbuilt name does nothing.
    void RunMenuCommand(const QString &name);
    // Esc: "終了しますか？"; on はい the after-work runs and the program ends.
    void DoEndingAction();
    // "台帳処理を実行しますか?"; on はい the after-work runs.
    void RunLedgerAfterWork();
    // Closes the open screens and the year database and ends the program, with no question
    // and no after-work (compaction, backup and the annual update end this way).
    void endProgram();
    // Closes every screen the menu opened (they hold queries on the year database).
    void closeOpenScreens();
    // Shows the fiscal year in the year label (after the target year changed).
    void showTargetYear();

    QPushButton *Command(int index) const { return m_commands.at(index); }
    QLabel *Title(int index) const { return index == 0 ? m_title0 : m_title1; }
    QLabel *nendo() const { return m_nendo; }
    QLabel *EigListBox() const { return m_office; }

signals:
    // The operator ended the program (the database is closed by then).
    void programEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openWindow(QWidget *window);

    Context &m_ctx;
    const ScreenCatalog &m_catalog;
    std::vector<QPushButton *> m_commands; // by button index
    QList<QPointer<QWidget>> m_openScreens;
    QLabel *m_title0 = nullptr;
    QLabel *m_title1 = nullptr;
    QLabel *m_nendo = nullptr;
    QLabel *m_office = nullptr;
    CommandGrid *m_grid = nullptr;
    bool m_ended = false;
};
