/*
 * Lets the keyboard walk command buttons laid out in columns. The constructor gives each button a
 * focus mark and installs the grid as its event filter. eventFilter then turns the arrows, Tab and
 * Return on a watched button into moveVertically, moveAcross, moveInOrder or a click. Every move
 * works from usable() and order(), which are recomputed on each key, so buttons that are hidden or
 * disabled later are passed over without telling the grid. The screen may set leaveUp and
 * leaveDown; they take over when a vertical move runs past a column.
 */
#include "framework/screens/CommandGrid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {

// Drawn only while the button has the focus; otherwise the button keeps the window's style.
const QString FocusMark = QStringLiteral(
    "QPushButton:focus { border: 2px solid #1f5fbf; border-radius: 3px; background-color: #d6e4fa; }");

} // namespace

// Parented to the window, so the grid is deleted with it; the buttons are only pointed to, not
// owned.
CommandGrid::CommandGrid(QWidget *window, std::vector<std::vector<QPushButton *>> columns)
    : QObject(window)
    , m_columns(std::move(columns))
{
    for (const auto &column : m_columns)
        for (QPushButton *button : column) {
            button->setStyleSheet(FocusMark);
            button->installEventFilter(this);
        }
}

bool CommandGrid::usable(int column, int row) const
{
    // Both indexes are bounds-checked, so callers may probe rows and columns past the ends.
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return false;
    const auto &c = m_columns[static_cast<size_t>(column)];
    if (row < 0 || row >= static_cast<int>(c.size()))
        return false;
    const QPushButton *b = c[static_cast<size_t>(row)];
    // isHidden tests for an explicit hide, so the buttons of a window not yet shown still count as
    // usable.
    return b->isEnabled() && !b->isHidden();
}

CommandGrid::Place CommandGrid::placeOf(const QObject *button) const
{
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
        for (int r = 0; r < static_cast<int>(m_columns[static_cast<size_t>(c)].size()); ++r)
            if (m_columns[static_cast<size_t>(c)][static_cast<size_t>(r)] == button)
                return {c, r};
    // A default Place (-1, -1) marks an object that is none of the grid's buttons; eventFilter
    // tests its column for this.
    return {};
}

std::vector<QPushButton *> CommandGrid::order() const
{
    std::vector<QPushButton *> buttons;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
        for (int r = 0; r < static_cast<int>(m_columns[static_cast<size_t>(c)].size()); ++r)
            if (usable(c, r))
                buttons.push_back(m_columns[static_cast<size_t>(c)][static_cast<size_t>(r)]);
    return buttons;
}

QPushButton *CommandGrid::first() const
{
    const std::vector<QPushButton *> buttons = order();
    return buttons.empty() ? nullptr : buttons.front();
}

QPushButton *CommandGrid::focused() const
{
    for (QPushButton *b : order())
        if (b->hasFocus())
            return b;
    return nullptr;
}

void CommandGrid::focus(QPushButton *button)
{
    // The Tab reason: styles that mark keyboard focus do so for this one.
    if (button)
        button->setFocus(Qt::TabFocusReason);
}

// Steps by the given amount through the usable buttons and wraps at both ends.
void CommandGrid::moveInOrder(QPushButton *from, int by)
{
    const std::vector<QPushButton *> buttons = order();
    if (buttons.empty())
        return;
    const auto at = std::find(buttons.begin(), buttons.end(), from);
    const int n = static_cast<int>(buttons.size());
    // A button outside the order starts before the first one or at the first one. With 4 usable
    // buttons, by +1 gives index 0 and by -1 gives (-1 % 4 + 4) % 4 = 3, the last. From index 3,
    // by +1 wraps to 0.
    const int here = at == buttons.end() ? (by > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
    focus(buttons[static_cast<size_t>(((here + by) % n + n) % n)]);
}

// from must be a valid place. The scan skips unusable buttons in the direction of the move.
void CommandGrid::moveVertically(Place from, int by)
{
    const auto &column = m_columns[static_cast<size_t>(from.column)];
    for (int r = from.row + by; r >= 0 && r < static_cast<int>(column.size()); r += by)
        if (usable(from.column, r)) {
            focus(column[static_cast<size_t>(r)]);
            return;
        }
    // Past the column's end: out of the grid when the screen says where, else on in order.
    if (by < 0 && leaveUp) {
        leaveUp();
        return;
    }
    if (by > 0 && leaveDown) {
        leaveDown();
        return;
    }
    // Carries on in column order from this button: after a column's last usable button comes the
    // next column's first. If this button is itself unusable, it goes to the first or last button
    // instead.
    moveInOrder(column[static_cast<size_t>(from.row)], by);
}

void CommandGrid::moveAcross(Place from, int by)
{
    // Tries each column in turn in the direction of the move. If none has a usable button at or
    // above the row, the focus stays where it is.
    for (int c = from.column + by; c >= 0 && c < static_cast<int>(m_columns.size()); c += by) {
        const int rows = static_cast<int>(m_columns[static_cast<size_t>(c)].size());
        // The same row, or the nearest usable one above it (a shorter column: its last).
        for (int r = std::min(from.row, rows - 1); r >= 0; --r)
            if (usable(c, r)) {
                focus(m_columns[static_cast<size_t>(c)][static_cast<size_t>(r)]);
                return;
            }
    }
}

bool CommandGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const Place here = placeOf(watched);
    if (here.column < 0)
        return false;
    auto *button = m_columns[static_cast<size_t>(here.column)][static_cast<size_t>(here.row)];
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only Shift, Ctrl and Alt count, so keypad arrows and keypad Enter (which carry the keypad
    // modifier) act like the main keys.
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (held)
            return false;
        moveVertically(here, key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (held)
            return false;
        moveAcross(here, key->key() == Qt::Key_Left ? -1 : 1);
        return true;
    // Shift+Tab may arrive as Tab with Shift held or as Backtab; both move backwards.
    case Qt::Key_Tab:
        moveInOrder(button, held & Qt::ShiftModifier ? -1 : 1);
        return true;
    case Qt::Key_Backtab:
        moveInOrder(button, -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (held)
            return false;
        // click() emits clicked as if the button had been pressed with the mouse.
        button->click();
        return true;
    default:
        return false;
    }
}
