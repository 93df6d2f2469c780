/*
 * Implements the key map. Each entry's action is stored in the form that sees the key and the
 * field, so dispatch, press and the generated buttons all call it the same way. The key, passed by
 * reference, tells the caller whether it goes on.
 */
#include "framework/screens/FunctionKeys.h"

#include <QPushButton>
#include <utility>

// A plain action is wrapped so that it ends the key: it runs, then sets the key to 0, which is
// what takes counts as handled.
FunctionKeys::Entry::Entry(int key, QString caption, Action action, Fields in)
    : key(key)
    , caption(std::move(caption))
    , action([action = std::move(action)](int &typed, const QObject *) {
        action();
        typed = 0;
    })
    , in(std::move(in))
{
}

FunctionKeys::Entry::Entry(int key, QString caption, KeyAction action, Fields in)
    : key(key)
    , caption(std::move(caption))
    , action(std::move(action))
    , in(std::move(in))
{
}

FunctionKeys::FunctionKeys(std::vector<Entry> entries)
    : m_entries(std::move(entries))
{
}

bool FunctionKeys::dispatch(int &key, const QObject *field) const
{
    for (const Entry &e : m_entries) {
        if (e.key == key && (!e.in || e.in(field))) {
            e.action(key, field);
            return true;
        }
    }
    return false;
}

bool FunctionKeys::takes(int key, const QObject *field) const
{
    // True only when an entry acted and left the key at 0. An entry that let the key go on, or
    // changed it (F6 going on as Return), gives false.
    return dispatch(key, field) && key == 0;
}

void FunctionKeys::press(int key) const
{
    for (const Entry &e : m_entries) {
        // The field rule is not checked, and whatever key the action leaves is dropped.
        if (e.key == key) {
            int typed = key;
            e.action(typed, nullptr);
            return;
        }
    }
}

std::vector<QPushButton *> FunctionKeys::makeButtons(QWidget *parent) const
{
    std::vector<QPushButton *> buttons;
    for (const Entry &e : m_entries) {
        if (e.caption.isEmpty())
            continue;
        auto *button = new QPushButton(e.caption, parent);
        // The key and the action are captured by value, so the button keeps working without the
        // map.
        QObject::connect(button, &QPushButton::clicked, button, [key = e.key, action = e.action] {
            int typed = key;
            action(typed, nullptr);
        });
        buttons.push_back(button);
    }
    return buttons;
}
