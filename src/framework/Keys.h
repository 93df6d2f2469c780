#pragma once

#include <Qt>

// Every key handler of an entry field calls this first, so Tab and Shift+Tab act exactly
// like Return and Up: Tab without Shift becomes Qt::Key_Return, Shift+Tab (Qt reports it as
// Qt::Key_Backtab, or as Qt::Key_Tab with Shift held) becomes Qt::Key_Up. Every other key is
// returned unchanged.
int TranslateTabKey(int key, Qt::KeyboardModifiers modifiers);

// The key of a key press as the field walkers of the batch, list and ledger windows read it:
// keypad Enter as Return, then TranslateTabKey.
int OperatorKey(int key, Qt::KeyboardModifiers modifiers);
