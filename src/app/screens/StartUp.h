#pragma once

#include "app/screens/Menu_frm.h"
#include "app/screens/ScreenCatalog.h"
#include "framework/screens/ScreenServices.h"

#include <memory>

struct Context;

// What the program runs on once started: the shared screen services (lookup lists), what the
// menu can open, and the menu itself.
struct MainSession
{
    std::unique_ptr<ScreenServices> services;
    ScreenCatalog catalog;
    std::unique_ptr<Menu_frm> menu;
};

// The start-up sequence of the main menu: opens the year database, shows the splash, reads
// the operating settings, asks for the password, builds the lookup lists and the menu.
// Returns the session with the menu ready to show, or nullptr when the program must end (a
// store error was shown, or the password was wrong). The caller has already made sure no
// other instance runs.
std::unique_ptr<MainSession> StartUp(Context &ctx);
