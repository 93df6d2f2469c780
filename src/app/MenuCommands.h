#pragma once

#include <QString>
#include <vector>

// The 28 commands of the main menu in the order they stand (the direct debit "口座振替", 26,
// follows the payments; the morning's lists "配達表", 27, close the left column): button index, caption, the command name the button passes to the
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
