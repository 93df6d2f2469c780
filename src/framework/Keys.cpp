/*
 * Maps Tab, Shift+Tab and keypad Enter onto Return and Up, so that each entry field walks its
 * fields with one set of keys.
 */
#include "framework/Keys.h"

int TranslateTabKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Backtab)
        return Qt::Key_Up;
    if (key == Qt::Key_Tab)
        return modifiers.testFlag(Qt::ShiftModifier) ? Qt::Key_Up : Qt::Key_Return;
    return key;
}

int OperatorKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad Enter is turned into Return before Tab handling, so callers only ever see
    // Qt::Key_Return for either Enter key.
    return TranslateTabKey(key == Qt::Key_Enter ? int(Qt::Key_Return) : key, modifiers);
}
