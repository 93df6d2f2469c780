#pragma once

#include "framework/screens/EntryForm.h"
#include "masters/CodeMasters.h"

class QLabel;

// What the staff screen and the shared code-master screen have in common: a code field
// ebox(0) with F6 lookup and a range check, the name ebox(2) that fills an empty short name
// ebox(3), and saving, showing and deleting one row of a code table in myrs.
//
// A derived screen builds its fields (ebox 0 code, 1 kana, 2 Namae, 3 Ryaku, 4 TanLevel for
// staff), calls formLoad and then openTable().
class CodeMasterForm : public EntryForm
{
    Q_OBJECT
public:
    const CodeMasterTable &table() const { return m_table; }
    QLabel *titleLabel() const { return m_title; }

    bool Register(RecordMode aMode) override;
    void Display() override;
    bool deleteRec() override;

    void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void eboxLostFocus(int Index) override;

protected:
    // duplicateLead: the start of the message after a renumbered save ("担当者は、No.");
    // missingText: the alert for deleting a code that does not exist.
    CodeMasterForm(ScreenServices &services, const CodeMasterTable &table, const QString &duplicateLead,
                   const QString &missingText, QWidget *parent);

    // The large title at the top of the window; also the window's caption.
    void setTitle(const QString &title, int width);
    // Opens myrs on the table in code order (Bar follows it) and puts the focus on the code.
    void openTable();

private:
    // The alert for a code outside 1..codeLimit, or "" when the typed code is fine
    // (0 and empty are fine: the controller proposes the next code for them).
    QString codeProblem() const;
    // Shows the alert and puts the focus back into the code.
    void refuseCode(const QString &problem);

    CodeMasterTable m_table;
    QString m_duplicateLead;
    QString m_missingText;
    QLabel *m_title = nullptr;
};
