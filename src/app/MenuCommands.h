#pragma once

#include <QString>
#include <vector>

// The 27 commands of the main menu in the order they stand (the direct debit "口座振替", 26,
// follows the payments): button index, caption, the command name the button passes to the
// dispatcher, and the CurrentTable set before the screen opens (empty: none).
struct MenuCommand
{
    int index;
    QString caption;
    QString name;
    QString table;
};

const std::vector<MenuCommand> &MenuCommands();
// The command of a name, or nullptr.
const MenuCommand *FindMenuCommand(const QString &name);
