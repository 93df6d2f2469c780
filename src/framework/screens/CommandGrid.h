#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QPushButton;
class QWidget;

// Command buttons walked from the keyboard: the main menu's two columns, the buttons of a
// list screen. The buttons are given column by column, each column top to bottom.
//  - ↑ and ↓ move within a column; past its end they go on to the next column's top (past its
//    top to the previous column's bottom), so they run through every button;
//  - ← and → move to the same row of the neighbouring column (its last button when shorter);
//  - Tab and Shift+Tab run through every button in column order, wrapping around;
//  - Return and keypad Enter press the focused button.
// Hidden and disabled buttons are passed over. Every other key goes on to the screen.
//
// The focused button stands out with a frame and a background of its own, also where the
// window's style marks keyboard focus faintly or not at all (a button given the focus by a
// program shows no mark in most styles).
//
// A screen whose buttons stand between fields (a month box above, a grid below) gives
// leaveUp / leaveDown: ↑ above the first row or ↓ below the last row then calls it instead of
// running on to the next column.
class CommandGrid : public QObject
{
    Q_OBJECT
public:
    CommandGrid(QWidget *window, std::vector<std::vector<QPushButton *>> columns);

    std::function<void()> leaveUp;
    std::function<void()> leaveDown;

    // Gives the focus to the button (one of the grid's).
    void focus(QPushButton *button);
    // The first button that can take the focus, or nullptr.
    QPushButton *first() const;
    // The grid's button that has the focus, or nullptr.
    QPushButton *focused() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Place
    {
        int column = -1;
        int row = -1;
    };
    Place placeOf(const QObject *button) const;
    bool usable(int column, int row) const;
    // The buttons that can take the focus, in column order.
    std::vector<QPushButton *> order() const;
    void moveInOrder(QPushButton *from, int by);
    void moveVertically(Place from, int by);
    void moveAcross(Place from, int by);

    std::vector<std::vector<QPushButton *>> m_columns;
};
