#pragma once

#include "framework/screens/mBureaucrat.h"
#include "store/Recordset.h"

// The controls every entry screen uses, so that a screen's own file needs no further includes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <vector>

class ScreenServices;

// The base of the record-entry windows: builds the common controls (the buttons
// Command(0..4), the confirmation box RecField with its label "確認", the guidance line
// message, the mode label and the record browser Bar), owns the screen's entry controller
// and its record set myrs, and routes the buttons and the browser. A screen adds its fields
// with their tags at twips positions, calls bureaucrat().formLoad and implements Register,
// Display and deleteRec.
//
//     Tan_frm::Tan_frm(ScreenServices &s, QWidget *parent) : EntryForm(s, parent) {
//         setWindowTitle(u"担当者マスター"_qs);
//         addLabel(u"コード"_qs, 240, 600, 1200);
//         addEbox(u"00_N####0"_qs, 1500, 600, 900);   // ebox(0)
//         ...
//         layoutCommon(7200, 5400);                  // window size and common controls
//         bureaucrat().formLoad(5, 5, 0, true);
//         openMyrs(u"SELECT * FROM Tan ORDER BY Code"_qs);
//     }
//     void Tan_frm::eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers) {
//         if (Index == 0 && KeyCode == Qt::Key_F6) lookupOnF6(ebox(0), KeyCode, u"Tan"_qs);
//     }
//
// The opener scales the window (ScaleForm) before it first shows it.
class EntryForm : public QWidget, public EntryScreen
{
    Q_OBJECT
public:
    explicit EntryForm(ScreenServices &services, QWidget *parent = nullptr);
    ~EntryForm() override;

    // EntryScreen controls.
    QWidget *FormSheetWidget() override { return this; }
    QLineEdit *ebox(int index) const override;
    QComboBox *cbox(int index) const override;
    QLabel *message() const override { return m_message; }
    QLabel *mode() const override { return m_mode; }
    QLineEdit *RecField() const override { return m_recField; }
    QScrollBar *Bar() const override { return m_bar; }
    Context &context() override;
    // The record set opened by openMyrs, or nullptr before.
    Recordset *myrs() override;

    // Command(0) "メニューに戻る(Esc)", (1) "画面クリア(F1)", (2) "保存(F10)", (3) "削除(F2)",
    // (4) "一覧(F6)".
    QPushButton *Command(int index) const { return m_command.at(index); }
    int eboxCount() const { return static_cast<int>(m_ebox.size()); }
    // The index of the ebox `box`, or -1 when it is none of them.
    int eboxIndex(const QObject *box) const;
    int cboxCount() const { return static_cast<int>(m_cbox.size()); }
    mBureaucrat &bureaucrat() { return m_bureaucrat; }
    ScreenServices &services() const { return m_services; }

protected:
    // Adds the next ebox / cbox (index = number added before) carrying its field tag.
    QLineEdit *addEbox(const QString &tag, int left, int top, int width, int height = 330);
    QComboBox *addCbox(const QString &tag, int left, int top, int width, int height = 330);
    QLabel *addLabel(const QString &caption, int left, int top, int width, int height = 300);
    // The bank and branch of a direct-debit account on one row: the caption at labelLeft,
    // the bank's code (tag firstTag, 4 bytes) and name (firstTag + 1, 15 bytes) from boxLeft,
    // "支店" at branchLeft with the branch's code (firstTag + 2, 3) and name (firstTag + 3, 15).
    void addBankRow(const QString &caption, int firstTag, int labelLeft, int boxLeft, int branchLeft, int top);

    // Sizes the window (twips) and places the common controls along its bottom: the mode
    // label at the top right, then Bar, "確認" and RecField, message and the button row.
    // A screen may move any of them afterwards with placeTwips.
    void layoutCommon(int width, int height);

    // Opens myrs on the query and sets Bar to run from 0 to the record count - 1.
    void openMyrs(const QString &sql, std::vector<Value> params = {});
    // Bar's range from myrs's record count (after a record was added or deleted).
    void updateBarRange();
    // The delete question of the code masters: "コード : <code>", the record's name and
    // "を削除してよろしいですか？" in a box titled "削除" with OK and Cancel. On OK deletes
    // myrs's current row, reads myrs again and updates Bar. True when it deleted.
    bool askAndDeleteCurrent(long long code, const QString &detail);

    // Bar moved: unless pBarLockFlg is set, shows the row at Bar's position (Display).
    virtual void BarChange(int value);
    // Command(4) clicked; the screens that give it a click action override this.
    virtual void listButtonClicked() {}

    // The F6 convention for a code field: opens the lookup list of the state word and, when
    // the operator picked a row, puts its code into the box and turns KeyCode into Return
    // (so the controller takes the code at once). Esc leaves box and key as they were, but
    // swallows F6.
    void lookupOnF6(QLineEdit *box, int &KeyCode, const QString &state, const QString &sup1 = QString(),
                    const QString &sup2 = QString(), bool withAppend = false);

private:
    ScreenServices &m_services;
    mBureaucrat m_bureaucrat;
    Recordset m_myrs;
    std::vector<QLineEdit *> m_ebox;
    std::vector<QComboBox *> m_cbox;
    std::array<QPushButton *, 5> m_command{};
    QLabel *m_message = nullptr;
    QLabel *m_mode = nullptr;
    QLabel *m_recLabel = nullptr;
    QLineEdit *m_recField = nullptr;
    QScrollBar *m_bar = nullptr;
};
