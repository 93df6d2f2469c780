#pragma once

#include "framework/RecordMode.h"
#include "store/Value.h"

#include <QObject>
#include <QString>
#include <initializer_list>
#include <vector>

struct Context;
class EntryScreen;
class Recordset;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

// What the command buttons of an entry screen and their keys ask the entry controller for.
enum class EntryAction
{
    Close,    // Esc
    Clear,    // F1
    Register, // F10, Return in the confirmation box
    Delete,   // F2
};

// What a record-entry screen gives its entry controller: its controls, its record set and
// the record operations the controller calls back. EntryForm (EntryForm.h) implements the
// control part for the usual layout; a screen then only adds its fields and the record
// operations.
class EntryScreen
{
public:
    virtual ~EntryScreen() = default;

    // --- controls -------------------------------------------------------------------------
    // The window; "CLOSE" closes it.
    virtual QWidget *FormSheetWidget() = 0;
    // Text fields 0..aEMax-1 and choice fields 0..aCMax-1. Each carries its field tag in the
    // dynamic property "tag" ("00_N####0", "01_S10"; for a combo box "13*" or "1") when the
    // controller's formLoad runs.
    virtual QLineEdit *ebox(int index) const = 0;
    virtual QComboBox *cbox(int index) const = 0;
    virtual QLabel *message() const = 0;   // guidance line
    virtual QLabel *mode() const = 0;      // "参照", "新規" or "修正"
    virtual QLineEdit *RecField() const = 0; // confirmation box beside "確認"
    virtual QScrollBar *Bar() const = 0;   // record browser; may be nullptr

    // --- record operations ----------------------------------------------------------------
    // The run's context: makeCBox reads its year database, the alerts use its settings.
    virtual Context &context() = 0;
    // The screen's table in Code order; needed when the controller handles the code
    // (aOption true), else may stay nullptr.
    virtual Recordset *myrs() { return nullptr; }
    // Saves the fields; aMode is New or Edit (without code handling: the screen's mode).
    // Returns false when the screen refused or could not save; it has told the operator why,
    // and the controller then leaves the fields as they are.
    virtual bool Register(RecordMode aMode) = 0;
    // Shows the current record of myrs() in the fields.
    virtual void Display() {}
    // What the guidance line says after a save went through (the controller shows it once
    // the fields are cleared for the next record).
    virtual QString savedMessage() const { return QStringLiteral("保存しました。"); }
    // Asks, deletes the record named by the code field; true when it deleted.
    virtual bool deleteRec() { return false; }
    // The screen's own clearing, called on "CLEAR" when the screen has no code handling.
    virtual void clearDisplay() {}

    // --- the screen's own keys and events, called before / after the controller's ----------
    // A key in a field before the controller sees it (Tab already turned into Return or Up).
    // Set KeyCode to 0 to swallow the key, or change it (F6 with a picked code -> Qt::Key_Return).
    virtual void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) { (void)Index; (void)KeyCode; (void)Shift; }
    virtual void cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) { (void)Index; (void)KeyCode; (void)Shift; }
    // A text field lost the focus; the controller has already cut it to its width.
    virtual void eboxLostFocus(int Index) { (void)Index; }

    // True while the controller moves Bar itself; the screen's Bar handler then does nothing.
    bool pBarLockFlg = false;
};

// The entry controller of the record-entry screens: reads the field tags, walks the fields
// in tag order, formats numbers, cuts texts to their byte width, keeps the record mode and
// drives the confirmation box, the guidance line, the record browser and the code lookup.
//
// Usage (EntryForm does the wiring; a screen only builds its fields and calls formLoad):
//
//     class Tan_frm : public EntryForm {           // EntryForm implements EntryScreen
//         Tan_frm(ScreenServices &s) : EntryForm(s) {
//             addEbox(u"00_N####0"_qs, ...); ...  // fields with their tags, twips positions
//             bureaucrat().formLoad(5, 5, 0, true);
//             openMyrs(u"SELECT * FROM Tan ORDER BY Code"_qs);  // myrs(), Bar range
//         }
//         bool Register(RecordMode aMode) override;         // save the fields into myrs()
//         void Display() override;                        // show myrs()'s current row
//         bool deleteRec() override;
//     };
//
// The controller installs itself as event filter on every ebox, cbox and on RecField, so the
// keys and focus changes reach it without further wiring: the screen's eboxKeyDown /
// cboxKeyDown hook runs first, then the controller's. Keys are Qt::Key values; Shift holds
// the Qt::KeyboardModifiers. The record-lock retry of the old desktop engine has no
// counterpart here: the store waits on a busy database itself (busy timeout).
class mBureaucrat : public QObject
{
    Q_OBJECT
public:
    explicit mBureaucrat(EntryScreen &FormSheet, QObject *parent = nullptr);

    EntryScreen &FormSheet() const { return m_sheet; }

    // Reads the tags of ebox(0..aEMax-1) and cbox(0..aCMax-1), empties the boxes and lists
    // (fill combo boxes afterwards), sets up the item table, the widths, the tab order and the
    // mode View. aOption: ebox(0) holds the record code and the controller looks records up
    // by it in myrs().
    // Throws std::invalid_argument for a missing or malformed tag or a position used twice.
    void formLoad(int aMax, int aEMax, int aCMax, bool aOption);

    // The focus and key handlers (called by the event filter; public for screens that route
    // events themselves). The key handlers return true when they used (swallowed) the key.
    void eboxGotFocus(int Index);
    void cboxGotFocus(int Index);
    bool eboxKeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift);
    // A choice field's digits and ←→ are taken before this by its choice keys (ChoiceKeys.h),
    // attached by formLoad: Return here has already selected the number typed.
    bool cboxKeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift);
    // The confirmation box: Return saves then clears, Up goes back to the last field.
    bool RecFieldKeyDown(int KeyCode, Qt::KeyboardModifiers Shift);

    // Does what a command button or its key asks for. Register first cuts every text field to
    // its width; with code handling it does nothing (beep) while the code field is empty; a
    // save that went through is told in the guidance line (savedMessage).
    // Returns false when Register did not save or Delete did not delete; a StoreError from
    // Register or deleteRec is shown in an alert and the fields stay as they are.
    bool Action(EntryAction action);
    // Empties every active field and puts the focus on item 0.
    void clearDisplay();
    void moveLastItem();
    // Hides a field that the screen does not use now: sign "E" for ebox(index), anything
    // else for cbox(index). Hidden fields are skipped when walking.
    void setVisibleFalse(const QString &sign, int index);
    // Cuts ebox(Index) to its width in CP932 bytes (called when a field loses the focus).
    void DecideEBoxLength(int Index);
    // Fills cbox(Index) from a query returning Code and Namae, leaving no entry selected.
    // The SQL is the program's own text; values go in through `params`.
    void makeCBox(const QString &SQL, int Index, std::initializer_list<Value> params = {});

    // Before a save over an existing record: true when the record with `savedCode` may be
    // replaced. It may when it is the record the fields show (`shownCode`, the code last
    // looked up; empty when none was); otherwise the operator is asked, naming both codes,
    // with "いいえ" selected, so that a code typed over a shown record never replaces
    // another record unasked. Screens with their own code handling call it from Register.
    bool mayReplace(const QString &shownCode, const QString &savedCode);
    // The screen has shown a record of myrs() by itself (the record browser): its code, in the
    // code field, is the record the fields now show.
    void recordShown();

    // State, for screens and tests.
    RecordMode recordMode() const { return m_mode; }
    void setRecordMode(RecordMode m) { m_mode = m; } // screens without code handling
    int currentItem() const { return m_current; }
    long long lastCode() const { return m_lastCode; }
    int itemCount() const { return m_aMax; }

    static QString modeCaption(RecordMode recordMode); // View -> "参照", New -> "新規", Edit -> "修正"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        bool active = true;
        QChar kind;           // 'S', 'N' or 'C'; null until a tag names the position
        int width = 0;        // S: bytes
        QString pattern;      // N: number picture
        int control = 0;      // ebox / cbox index
        bool clearToFirst = false; // C: "*"
    };

    QWidget *controlOf(const Item &item) const;
    int itemOfEbox(int index) const;
    int itemOfCbox(int index) const;
    void focusItem(int position);
    void walkForward();
    void walkBack();
    void formatField(int position);
    void clearFields();
    bool handleCode();
    // Looks the code up in myrs(); true and the row current when found.
    bool findCode(long long code);
    bool callRegister(RecordMode aMode);
    bool registerFields();
    bool deleteRecord();
    void showMode(const QString &caption);

    EntryScreen &m_sheet;
    std::vector<Item> m_items;
    int m_aMax = 0;
    int m_aEMax = 0;
    int m_aCMax = 0;
    bool m_aOption = false;
    int m_current = 0;
    RecordMode m_mode = RecordMode::View;
    long long m_lastCode = 0;
};
