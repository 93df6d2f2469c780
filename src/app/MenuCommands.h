#pragma once

#include <QString>
#include <vector>

// The 26 commands of the main menu: button index, caption, the command name the button
// passes to the dispatcher, and the CurrentTable set before the screen opens (empty: none).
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
