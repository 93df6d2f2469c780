/*
 * Drives a record-entry screen from the tags its fields carry. formLoad builds an item table
 * indexed by position, where each position names one text box (kind S or N) or one combo box (kind
 * C), and installs the controller as event filter on every box and on the confirmation box.
 * eventFilter turns focus and key events into the GotFocus and KeyDown handlers, after the
 * screen's own hooks have had the chance to change or swallow the key. The key handlers move
 * m_current through the active items, format the field being left and pass command keys to Action.
 * With aOption the code field on ebox 0 looks records up through handleCode; m_lastCode and m_mode
 * remember which record the fields show, and registerFields checks them before saving.
 */
#include "framework/screens/mBureaucrat.h"

#include "framework/ChoiceLists.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/ChoiceKeys.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/TypedNumbers.h"
#include "store/Recordset.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <stdexcept>

namespace {

// FieldHint is shown by eboxGotFocus on every text field. ConfirmHint is shown once walkForward
// passes the last active item.
const QString FieldHint = QStringLiteral("↑で戻ります｡リターンキーで次の項目に移動｡");
const QString ConfirmHint = QStringLiteral("リターンキーで登録、↑で前に戻る。");

// comboHint is rebuilt on each call, so it always carries the current text of ChoiceKeys::guide().
QString comboHint()
{
    return ChoiceKeys::guide() + QStringLiteral("Deleteでクリア、↑で戻る。");
}

} // namespace

mBureaucrat::mBureaucrat(EntryScreen &FormSheet, QObject *parent)
    : QObject(parent)
    , m_sheet(FormSheet)
{
}

// View breaks out of the switch to the trailing return, so any value not listed also gets the View
// caption.
QString mBureaucrat::modeCaption(RecordMode recordMode)
{
    switch (recordMode) {
    case RecordMode::New:
        return QStringLiteral("新規");
    case RecordMode::Edit:
        return QStringLiteral("修正");
    case RecordMode::View:
        break;
    }
    return QStringLiteral("参照");
}

// Every position from 0 to aMax-1 must be claimed exactly once, either by a text box or by a combo
// box. A gap, a repeat or a bad tag throws. The mode starts at View.
void mBureaucrat::formLoad(int aMax, int aEMax, int aCMax, bool aOption)
{
    if (aMax != aEMax + aCMax || aMax < 0)
        throw std::invalid_argument("formLoad: aMax must be aEMax + aCMax");
    m_aMax = aMax;
    m_aEMax = aEMax;
    m_aCMax = aCMax;
    m_aOption = aOption;
    m_mode = RecordMode::View;
    // assign replaces the whole table, so a second formLoad starts from fresh items, all active.
    m_items.assign(aMax, Item{});
    std::vector<bool> used(aMax, false);

    // claim returns a pointer into m_items. That pointer stays valid because the vector is not
    // resized after the assign above.
    auto claim = [&](int position, const QString &tag) {
        if (position < 0 || position >= aMax || used[position])
            throw std::invalid_argument("formLoad: bad or repeated field tag: " + tag.toStdString());
        used[position] = true;
        return &m_items[position];
    };

    for (int j = 0; j < aEMax; ++j) {
        QLineEdit *box = m_sheet.ebox(j);
        if (!box)
            throw std::invalid_argument("formLoad: missing ebox");
        box->setVisible(true);
        const QString tag = box->property("tag").toString();
        bool ok = false;
        // A text tag is a two-digit position, '_', the kind letter, then a width or a pattern.
        // "01_S10" gives position 1, kind S and a byte width of 10. "00_N####0" gives position 0,
        // kind N and the pattern "####0", whose length of 5 becomes the byte limit.
        const int position = tag.left(2).toInt(&ok);
        if (!ok || tag.size() < 5 || tag.at(2) != u'_' || (tag.at(3) != u'S' && tag.at(3) != u'N'))
            throw std::invalid_argument("formLoad: bad field tag: " + tag.toStdString());
        Item *item = claim(position, tag);
        item->kind = tag.at(3);
        item->control = j;
        if (item->kind == u'S') {
            // QString::toInt yields 0 when the rest of the tag is not a number, so such a field
            // gets width 0.
            item->width = tag.mid(4).toInt();
            SetMaxBytes(box, item->width);
        } else {
            item->pattern = tag.mid(4);
            SetMaxBytes(box, static_cast<int>(item->pattern.size()));
            // In the face of the text fields, ending at the box's right edge.
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        box->clear();
        box->installEventFilter(this);
    }

    for (int j = 0; j < aCMax; ++j) {
        QComboBox *box = m_sheet.cbox(j);
        if (!box)
            throw std::invalid_argument("formLoad: missing cbox");
        box->setVisible(true);
        const QString tag = box->property("tag").toString().trimmed();
        if (tag.isEmpty() || !tag.at(0).isDigit())
            throw std::invalid_argument("formLoad: bad combo tag: " + tag.toStdString());
        // A trailing '*' on a combo tag such as "13*" makes clear and Delete reset the list to its
        // first entry rather than to no selection.
        Item *item = claim(TypedCode(tag), tag);
        item->kind = u'C';
        item->control = j;
        item->clearToFirst = tag.endsWith(u'*');
        box->clear();
        box->installEventFilter(this);
        ChoiceKeys::attach(box); // after the controller's filter: digits are taken before Return walks on
    }

    for (int p = 0; p < aMax; ++p)
        if (!used[p])
            throw std::invalid_argument("formLoad: no field has position " + std::to_string(p));

    // The confirmation box is filtered too, so that its Return and Up keys reach RecFieldKeyDown.
    if (QLineEdit *rec = m_sheet.RecField())
        rec->installEventFilter(this);

    // With m_lastCode at 0 the first code lookup is never taken for a repeat of an earlier one.
    m_current = 0;
    m_lastCode = 0;

    // Tab order = tag order.
    for (int p = 0; p + 1 < aMax; ++p)
        QWidget::setTabOrder(controlOf(m_items[p]), controlOf(m_items[p + 1]));
}

// Maps an item to its widget through the item's kind. A position no tag has named has a null kind
// and is treated as a text box.
QWidget *mBureaucrat::controlOf(const Item &item) const
{
    if (item.kind == u'C')
        return m_sheet.cbox(item.control);
    return m_sheet.ebox(item.control);
}

// Linear search over the table. Returns -1 when no text item uses that box.
int mBureaucrat::itemOfEbox(int index) const
{
    for (int p = 0; p < m_aMax; ++p)
        if ((m_items[p].kind == u'S' || m_items[p].kind == u'N') && m_items[p].control == index)
            return p;
    return -1;
}

int mBureaucrat::itemOfCbox(int index) const
{
    for (int p = 0; p < m_aMax; ++p)
        if (m_items[p].kind == u'C' && m_items[p].control == index)
            return p;
    return -1;
}

void mBureaucrat::showMode(const QString &caption)
{
    if (QLabel *label = m_sheet.mode())
        label->setText(caption);
}

// m_current is set even when the control is null, so walking continues from this position.
void mBureaucrat::focusItem(int position)
{
    m_current = position;
    if (QWidget *w = controlOf(m_items[position]))
        w->setFocus(Qt::OtherFocusReason);
}

// Skips hidden items. Once past the end, m_current becomes m_aMax, which marks "in the
// confirmation box". Example: with aMax 5, current 3 and item 4 hidden, p reaches 5 and the focus
// goes to RecField.
void mBureaucrat::walkForward()
{
    int p = m_current + 1;
    while (p < m_aMax && !m_items[p].active)
        ++p;
    if (p >= m_aMax) {
        if (QLabel *msg = m_sheet.message())
            msg->setText(ConfirmHint);
        m_current = m_aMax;
        if (QLineEdit *rec = m_sheet.RecField())
            rec->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusItem(p);
}

// Does nothing on item 0. From the confirmation box (m_current == m_aMax) the first step lands on
// the last item. When every earlier item is hidden, p wraps to the end and picks the last active
// item. The step count is bounded by m_aMax, so a table with no active item ends with no move.
void mBureaucrat::walkBack()
{
    if (m_current <= 0 || m_aMax == 0)
        return;
    int p = m_current;
    for (int steps = 0; steps < m_aMax; ++steps) {
        --p;
        if (p < 0)
            p = m_aMax - 1;
        if (m_items[p].active) {
            focusItem(p);
            return;
        }
    }
}

// The Edit caption appears only off the code field. handleCode shows View after finding a record,
// and leaving the code field then switches the label to the edit caption.
void mBureaucrat::eboxGotFocus(int Index)
{
    if (QLabel *msg = m_sheet.message())
        msg->setText(FieldHint);
    const int p = itemOfEbox(Index);
    if (p >= 0)
        m_current = p;
    SelectAllText(m_sheet.ebox(Index));
    if (m_mode == RecordMode::Edit && Index != 0)
        showMode(modeCaption(RecordMode::Edit));
}

void mBureaucrat::cboxGotFocus(int Index)
{
    if (QLabel *msg = m_sheet.message())
        msg->setText(comboHint());
    const int p = itemOfCbox(Index);
    if (p >= 0)
        m_current = p;
}

// N fields are rewritten through their number picture. S fields are cut to their byte width.
void mBureaucrat::formatField(int position)
{
    const Item &item = m_items[position];
    QLineEdit *box = m_sheet.ebox(item.control);
    if (item.kind == u'N') {
        // A number beyond money's range stays as typed: the field's check refuses it.
        if (const std::optional<Currency> value = NumValCurrency(box->text()))
            box->setText(FormatRight(*value, item.pattern));
    }
    else if (item.kind == u'S')
        CutToMaxLength(box);
}

// Without a record set nothing is found, so handleCode then always starts a new record.
bool mBureaucrat::findCode(long long code)
{
    Recordset *rs = m_sheet.myrs();
    if (!rs)
        return false;
    return rs->findFirst(u"Code"_qs, Value(code));
}

// Steps a-d of the code field: propose the next code, look the code up, show a found
// record (the focus stays on the code) or start a new one. Returns true when the key is
// used up (a record was shown).
bool mBureaucrat::handleCode()
{
    QLineEdit *codeBox = m_sheet.ebox(0);
    Recordset *rs = m_sheet.myrs();
    // An empty or zero code is replaced by the last row's Code + 1, which relies on myrs being in
    // Code order. Example: last code 41 proposes 42; an empty table proposes 1.
    if (NumVal(codeBox->text()) == 0) {
        long long next = 1;
        if (rs) {
            rs->requery();
            if (rs->recordCount() > 0) {
                rs->moveLast();
                next = rs->field(u"Code"_qs).toInt64() + 1;
            }
        }
        codeBox->setText(QString::number(next));
    }

    // A repeat of the code last handled is not looked up again. The key stays unused, so Return
    // just walks on and does not reload over the operator's edits.
    const long long code = TypedCode(codeBox->text());
    if (code == m_lastCode)
        return false;

    // A found record puts the mode to Edit but the caption to View. pBarLockFlg brackets the
    // scroll bar move so the screen's Bar handler ignores it. Returning true keeps the focus on
    // the code field.
    if (findCode(code)) {
        m_mode = RecordMode::Edit;
        m_sheet.Display();
        showMode(modeCaption(RecordMode::View));
        m_sheet.pBarLockFlg = true;
        if (QScrollBar *bar = m_sheet.Bar())
            bar->setValue(rs->absolutePosition());
        codeBox->selectAll();
        m_lastCode = code;
        m_sheet.pBarLockFlg = false;
        return true;
    }

    // clearFields empties the code box too, so the typed code is saved and put back. Returning
    // false lets Return walk to the next field.
    const QString typed = codeBox->text();
    m_mode = RecordMode::New;
    clearFields();
    codeBox->setText(typed);
    showMode(modeCaption(RecordMode::New));
    m_lastCode = code;
    return false;
}

// Tab and Shift+Tab are translated first, so they follow the same paths as Return and Up.
bool mBureaucrat::eboxKeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift)
{
    KeyCode = TranslateTabKey(KeyCode, Shift);
    const bool forward = KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Down;
    const bool back = KeyCode == Qt::Key_Up;

    if (m_aOption && Index == 0 && forward) {
        if (handleCode())
            return true;
    }

    // The field being left is formatted in both directions before the focus moves.
    if (forward || back) {
        const int p = itemOfEbox(Index);
        if (p >= 0) {
            m_current = p;
            formatField(p);
        }
        if (forward)
            walkForward();
        else
            walkBack();
        return true;
    }

    switch (KeyCode) {
    case Qt::Key_Escape:
        Action(EntryAction::Close);
        return true;
    case Qt::Key_F1:
        Action(EntryAction::Clear);
        return true;
    case Qt::Key_F10:
        Action(EntryAction::Register);
        return true;
    case Qt::Key_F2:
        Action(EntryAction::Delete);
        return true;
    default:
        return false;
    }
}

// m_current follows the combo box first, so that walking starts from it.
bool mBureaucrat::cboxKeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift)
{
    KeyCode = TranslateTabKey(KeyCode, Shift);
    QComboBox *box = m_sheet.cbox(Index);
    const int p = itemOfCbox(Index);
    if (p >= 0)
        m_current = p;

    switch (KeyCode) {
    case Qt::Key_Return:
        walkForward();
        return true;
    case Qt::Key_Down:
        // Alt with Down or Up is left to the combo box, which opens its list.
        if (Shift & Qt::AltModifier)
            return false; // Alt+Down opens the list
        walkForward();
        return true;
    case Qt::Key_Up:
        if (Shift & Qt::AltModifier)
            return false;
        walkBack();
        return true;
    case Qt::Key_Delete:
        // Delete resets the list to its first entry only when the tag asked for that and the list
        // is not empty; otherwise it selects nothing.
        box->setCurrentIndex(p >= 0 && m_items[p].clearToFirst && box->count() > 0 ? 0 : -1);
        return true;
    case Qt::Key_Escape:
        Action(EntryAction::Close);
        return true;
    case Qt::Key_F1:
        Action(EntryAction::Clear);
        return true;
    case Qt::Key_F10:
        Action(EntryAction::Register);
        return true;
    // F2 is swallowed here without deleting anything.
    case Qt::Key_F2:
        return true;
    default:
        return false;
    }
}

// The fields are cleared only after a save went through; a refused save leaves them as typed. Up
// returns to the last active item.
bool mBureaucrat::RecFieldKeyDown(int KeyCode, Qt::KeyboardModifiers Shift)
{
    KeyCode = TranslateTabKey(KeyCode, Shift);
    if (KeyCode == Qt::Key_Return) {
        if (Action(EntryAction::Register))
            Action(EntryAction::Clear);
        return true;
    }
    if (KeyCode == Qt::Key_Up) {
        moveLastItem();
        return true;
    }
    return false;
}

// Only a StoreError is caught here; any other exception reaches the caller.
bool mBureaucrat::callRegister(RecordMode aMode)
{
    try {
        return m_sheet.Register(aMode);
    } catch (const StoreError &e) {
        // The fields stay as typed, so nothing the operator entered is lost.
        ShowAlert(QStringLiteral("保存できませんでした。") + u'\n' + e.description(), m_sheet.context().settings,
                  m_sheet.FormSheetWidget());
        return false;
    }
}

// With code handling, Clear forgets m_lastCode so that the same code is looked up afresh. Without
// it, the screen's own clearDisplay runs as well.
bool mBureaucrat::Action(EntryAction action)
{
    switch (action) {
    case EntryAction::Clear:
        clearFields();
        if (!m_aOption)
            m_sheet.clearDisplay();
        else
            m_lastCode = 0;
        return true;
    case EntryAction::Close:
        if (QWidget *w = m_sheet.FormSheetWidget())
            w->close();
        return true;
    case EntryAction::Register:
        return registerFields();
    case EntryAction::Delete:
        return deleteRecord();
    }
    return false;
}

// Example: the fields show code 12, the operator types 15 and record 15 exists. The operator is
// asked about both codes, with No preselected. When both codes are 15, no question is asked.
bool mBureaucrat::mayReplace(const QString &shownCode, const QString &savedCode)
{
    if (shownCode == savedCode)
        return true;
    const QString question = shownCode.isEmpty()
                                 ? u"コード %1 は登録済みです。入力した内容で置き換えますか？"_qs.arg(savedCode)
                                 : u"コード %1 の内容で、登録済みのコード %2 を置き換えますか？"_qs.arg(shownCode, savedCode);
    return AskYesNo(question, u"はい"_qs, u"いいえ"_qs, m_sheet.context().settings, m_sheet.FormSheetWidget(),
                    Preselect::No);
}

// Without code handling this is a no-op.
void mBureaucrat::recordShown()
{
    if (!m_aOption)
        return;
    m_lastCode = TypedCode(m_sheet.ebox(0)->text());
    m_mode = RecordMode::Edit;
}

bool mBureaucrat::registerFields()
{
    // F10 saves without leaving the field, so the field's width has not been checked
    // yet: every text goes to the screen within its width.
    for (const Item &item : m_items)
        if (item.active && item.kind == u'S')
            CutToMaxLength(m_sheet.ebox(item.control));
    // With code handling the save mode comes from a fresh lookup of the typed code, not from
    // m_mode. shownCode is empty when no record was looked up.
    if (m_aOption) {
        QLineEdit *codeBox = m_sheet.ebox(0);
        const long long code = TypedCode(codeBox->text());
        if (code == 0) {
            // No code typed yet: there is no record to save.
            QApplication::beep();
            focusItem(0);
            return false;
        }
        const bool found = findCode(code);
        if (found && !mayReplace(m_lastCode == 0 ? QString() : QString::number(m_lastCode), QString::number(code))) {
            focusItem(0);
            return false;
        }
        if (!callRegister(found ? RecordMode::Edit : RecordMode::New))
            return false;
        // Only with code handling are the fields cleared here. Otherwise the caller
        // (RecFieldKeyDown) clears them.
        clearFields();
    } else if (!callRegister(m_mode)) {
        return false;
    }
    // After any successful save the screen is back in View with no code remembered, ready for the
    // next record.
    showMode(modeCaption(RecordMode::View));
    m_mode = RecordMode::View;
    m_lastCode = 0;
    // After the fields were cleared (their hint has come and gone): no save goes unsaid.
    if (QLabel *msg = m_sheet.message())
        msg->setText(m_sheet.savedMessage());
    return true;
}

// A StoreError is shown in an alert and counts as not deleted. The fields are cleared only after
// an actual deletion.
bool mBureaucrat::deleteRecord()
{
    bool deleted = false;
    try {
        deleted = m_sheet.deleteRec();
    } catch (const StoreError &e) {
        ShowAlert(QStringLiteral("削除できませんでした。") + u'\n' + e.description(), m_sheet.context().settings,
                  m_sheet.FormSheetWidget());
    }
    if (deleted) {
        clearFields();
        m_lastCode = 0;
    }
    return deleted;
}

// Hidden items keep their contents. The focus goes to item 0 whenever the table is not empty.
void mBureaucrat::clearFields()
{
    for (const Item &item : m_items) {
        if (!item.active)
            continue;
        if (item.kind == u'C') {
            QComboBox *box = m_sheet.cbox(item.control);
            box->setCurrentIndex(item.clearToFirst && box->count() > 0 ? 0 : -1);
        } else {
            m_sheet.ebox(item.control)->clear();
        }
    }
    if (m_aMax > 0)
        focusItem(0);
}

// Unlike Action(Clear), this never calls the screen's own clearDisplay.
void mBureaucrat::clearDisplay()
{
    clearFields();
}

// When every item is hidden the focus does not move.
void mBureaucrat::moveLastItem()
{
    for (int p = m_aMax - 1; p >= 0; --p) {
        if (m_items[p].active) {
            focusItem(p);
            return;
        }
    }
}

void mBureaucrat::setVisibleFalse(const QString &sign, int index)
{
    // Only the exact string "E" selects a text box; any other sign is taken as a combo box.
    const int p = sign == u"E"_qs ? itemOfEbox(index) : itemOfCbox(index);
    if (p < 0)
        return;
    m_items[p].active = false;
    if (QWidget *w = controlOf(m_items[p]))
        w->setVisible(false);
}

void mBureaucrat::DecideEBoxLength(int Index)
{
    if (QLineEdit *box = m_sheet.ebox(Index))
        CutToMaxLength(box);
}

// Each entry shows Namae and carries Code as its item data. The list ends with nothing selected,
// as after formLoad.
void mBureaucrat::makeCBox(const QString &SQL, int Index, std::initializer_list<Value> params)
{
    QComboBox *box = m_sheet.cbox(Index);
    box->clear();
    const ChoiceList rows = ChoiceLists::fromQuery(m_sheet.context().YearDatabase, SQL, params, u"Namae"_qs, u"Code"_qs);
    for (const ChoiceEntry &e : rows)
        box->addItem(e.text, e.value);
    box->setCurrentIndex(-1);
}

// Only key presses and focus changes are handled; every other event passes to the watched widget.
bool mBureaucrat::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;

    if (watched == m_sheet.RecField()) {
        if (type != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Keypad Enter counts as Return only in the confirmation box.
        int code = key->key() == Qt::Key_Enter ? int(Qt::Key_Return) : key->key();
        return RecFieldKeyDown(code, key->modifiers());
    }

    for (int j = 0; j < m_aEMax; ++j) {
        if (watched != m_sheet.ebox(j))
            continue;
        if (type == QEvent::FocusIn) {
            eboxGotFocus(j);
        } else if (type == QEvent::FocusOut) {
            // For a text box, leaving it cuts the text to its width before the screen's own
            // lost-focus hook runs.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Switching windows or opening a popup is not leaving the field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                DecideEBoxLength(j);
                m_sheet.eboxLostFocus(j);
            }
        } else {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == 0 || key->key() == Qt::Key_unknown)
                return false; // text without a key (composed input): the box takes it
            const Qt::KeyboardModifiers shift = key->modifiers();
            // The key goes through OperatorKey and then the screen's hook, which may change it. A
            // code of 0 stops the event here, so the box never sees the key.
            int code = OperatorKey(key->key(), shift);
            m_sheet.eboxKeyDown(j, code, shift);
            if (code == 0)
                return true;
            return eboxKeyDown(j, code, shift);
        }
        return false;
    }

    for (int j = 0; j < m_aCMax; ++j) {
        if (watched != m_sheet.cbox(j))
            continue;
        if (type == QEvent::FocusIn) {
            cboxGotFocus(j);
        } else if (type == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == 0 || key->key() == Qt::Key_unknown)
                return false;
            const Qt::KeyboardModifiers shift = key->modifiers();
            int code = OperatorKey(key->key(), shift);
            m_sheet.cboxKeyDown(j, code, shift);
            if (code == 0)
                return true;
            return cboxKeyDown(j, code, shift);
        }
        return false;
    }
    return false;
}
