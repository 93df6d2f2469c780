#pragma once

#include "framework/screens/EntryForm.h"

class QLabel;

// The settings editor "System Function": one numbered row of zSysFunc at a time (code and
// contents), browsed in code order with Bar. It does the code handling itself: Return on a
// code shows its row (the focus stays on the code) or starts a new one.
//
// The login password (row 123) is never shown: the contents show "設定済み" or "未設定",
// read-only, and saving or deleting row 123 here is refused (the password change of the
// main menu writes it). Contents of the numeric rows (1, 2, 21, 23) that are not a number
// are refused with a message. Opened from the main menu (Shift+Ctrl+Alt and a click on its
// background); the opener scales it (ScaleForm) before it first shows it.
class SysFunc_frm : public EntryForm
{
    Q_OBJECT
public:
    explicit SysFunc_frm(ScreenServices &services, QWidget *parent = nullptr);

    bool Register(RecordMode aMode) override;
    void Display() override;
    bool deleteRec() override;
    void clearDisplay() override;
    void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;

    // The last code looked up (0: none).
    long long lastCode() const { return m_lastCode; }

private:
    // Shows the contents of a row, or for the password row only whether it is set.
    void showContents(long long code, const QString &stored);
    // Return or Down in the code: false when the key is used up.
    bool lookUpCode();

    long long m_lastCode = 0;
    QLabel *m_title = nullptr;
};
