#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;
struct Context;

// What the main menu can open or run, by command name. A screen that is not built yet has
// no entry, and its button is shown disabled. The catalog is filled in one place
// (BuildScreenCatalog) so the menu itself knows no screen.
struct ScreenCatalog
{
    using Opener = std::function<QWidget *(QWidget *menu)>;
    using Action = std::function<void(QWidget *menu)>;

    // Screens opened by command name; each returns the window to show (not yet shown).
    QHash<QString, Opener> screens;
    // Commands that run a task instead of opening a screen.
    QHash<QString, Action> actions;
    // The system-settings editor (Shift+Ctrl+Alt+click on the menu); may be empty.
    Opener settingsEditor;
    // The ledger after-work; runs the ledger run over new slip lines. Empty until there is one.
    std::function<void(QWidget *menu)> ledgerAfterWork;

    bool has(const QString &name) const { return screens.contains(name) || actions.contains(name); }
};
