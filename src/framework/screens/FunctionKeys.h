#pragma once

#include <QString>
#include <functional>
#include <vector>

class QObject;
class QPushButton;
class QWidget;

// The function keys of an operator window in one table: each entry names a key, the caption
// of its button, what it does and, for a key that acts in some fields only, in which. The
// window's key handling asks the map first, and the window's button row is made from the
// same entries, so that a button and its key always do the same.
//
//     m_keys = FunctionKeys({
//         {Qt::Key_Escape, u"戻る(Esc)"_qs, [this] { close(); }},
//         {Qt::Key_F6, u"一覧(F6)"_qs, [this] { lookupCustomer(); }, [this](const QObject *f) { return f == m_code; }},
//     });
//     ... in the event filter:  if (m_keys.takes(key, watched)) return true;
//     ... in an entry screen's eboxKeyDown:  if (m_keys.dispatch(KeyCode, ebox(Index))) return;
//
// An entry screen's key may also go on to the entry controller after its action (F1 clears
// the screen's own labels, then the controller clears the fields), be stopped by a check (F10
// refused) or be changed (F6 with a picked code goes on as Return). Such an entry's action
// sees the key and the field: it leaves the key as it is to let it go on, sets it to 0 to end
// it there, or sets it to the key that goes on in its stead.
class FunctionKeys
{
public:
    using Action = std::function<void()>;
    using KeyAction = std::function<void(int &key, const QObject *field)>;
    using Fields = std::function<bool(const QObject *field)>;

    struct Entry
    {
        // A key whose action ends it.
        Entry(int key, QString caption, Action action, Fields in = {});
        // A key whose action decides whether it goes on (see above).
        Entry(int key, QString caption, KeyAction action, Fields in = {});

        int key = 0;
        // The caption of the key's button; empty when the map makes no button for it.
        QString caption;
        KeyAction action;
        // The fields in which the key acts (empty: wherever it is typed). Elsewhere the key
        // passes as if it were not in the map.
        Fields in;
    };

    FunctionKeys() = default;
    explicit FunctionKeys(std::vector<Entry> entries);

    // The key typed in `field` (the window itself when typed outside the fields): runs the
    // action of the first entry for the key that acts in the field; true when one acted.
    // Afterwards `key` is the key as it goes on: 0 when the map ended it, unchanged when no
    // entry acted.
    bool dispatch(int &key, const QObject *field) const;
    // The same for a window whose keys end in the map: true when an entry ended the key,
    // false when the key goes on to the field.
    bool takes(int key, const QObject *field) const;

    // One button for each entry with a caption, in the map's order, children of `parent`. A
    // click runs the entry's action without its field rule (the button stands for the field
    // the rule names); an action that sees the field gets nullptr.
    std::vector<QPushButton *> makeButtons(QWidget *parent) const;
    // The same for a button the map did not make (an entry screen's base makes its own row):
    // runs the action of the key's first entry as its button would.
    void press(int key) const;

private:
    std::vector<Entry> m_entries;
};
