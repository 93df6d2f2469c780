#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QPushButton;
class ScreenServices;

// The target year window "対象年度": the list cbox of the years that have a store (oldest
// first, the first selected), "設定" and "キャンセル". "設定" (or Return in the list) makes the
// chosen year the target year for the rest of the run and closes the window; "キャンセル" and
// Esc close it without a change. A store that cannot be opened is told, and the year stays.
class Nendo_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Nendo_frm(ScreenServices &services, QWidget *parent = nullptr);

    // "設定": takes the selected year (nothing happens without one).
    void TakeYear();

    // Called before the store changes (the main menu closes its other screens, which hold
    // queries on the year database), and after the change (the menu shows the new year).
    std::function<void()> beforeChange;
    std::function<void()> changed;

    QComboBox *cbox = nullptr;
    std::array<QPushButton *, 2> Command{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScreenServices &m_services;
};
