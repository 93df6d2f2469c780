#pragma once

#include "framework/screens/FunctionKeys.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ScreenServices;

// The pattern master "パターンマスター": a delivery pattern's code and its quantities Sunday to
// Saturday (table Pat). It handles its own keys: Enter or Down on the code shows the
// pattern (an empty or 0 code proposes the next free one), Enter/Down and Up walk the days,
// Enter on "確認" or F10 saves, F1 clears, F2 deletes, F6 on the code opens the pattern list,
// F9 prints the pattern list, Esc closes. The buttons are the same keys for the mouse.
//
// The main menu and the home-delivery settings screen (F5) open it; the opener scales it
// (ScaleForm) before it first shows it.
class RondoPatM_frm : public QWidget
{
    Q_OBJECT
public:
    explicit RondoPatM_frm(ScreenServices &services, QWidget *parent = nullptr);
    ~RondoPatM_frm() override;

    // Enter on the code: the code becomes its numeric value (0 or empty: the next free code)
    // and the pattern is shown, or the fields are emptied for a new one.
    void ShowPattern();
    // F10 / Enter on "確認": saves the shown pattern (or a new one). A weekly quantity text
    // that another pattern already has is refused with the code of that pattern, which the
    // screen then shows in the code field. Returns true when saved.
    bool SavePattern();
    // F2: deletes the shown pattern after the operator's OK; a pattern that a contract line
    // uses is not deleted. Returns true when deleted.
    bool DeletePattern();
    // F9: prints the pattern list to the preview or the printer (PreviewMode).
    void PrintPatternList();
    // F1: all fields empty, state "new", the cursor in the code.
    void clearDisplay();

    // The controls.
    QLineEdit *code() const { return m_code; }
    QLineEdit *quantity(int day) const { return m_days.at(day); } // 0 Sunday .. 6 Saturday
    QLineEdit *RecField() const { return m_confirm; }
    // 0 "ﾒﾆｭｰに戻る(Esc)", 1 "クリア(F1)", 2 "削除(F2)", 3 "一覧(F6)", 4 "印刷(F9)", 5 "保存(F10)".
    QPushButton *Command(int index) const { return m_buttons.at(index); }

    // "new" or "found"; the code of the pattern last shown.
    QString state() const { return m_found ? QStringLiteral("found") : QStringLiteral("new"); }
    std::optional<int> shownCode() const { return m_shownCode; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A key in one of the fields (field -1 the code, 0..6 the days, 7 the confirm box).
    // Returns true when the key was used.
    bool fieldKey(int field, int key, Qt::KeyboardModifiers modifiers);
    void focusField(int field);
    void lookupCode();
    void alert(const QString &text);

    ScreenServices &m_services;
    FunctionKeys m_keys;
    QLineEdit *m_code = nullptr;
    std::array<QLineEdit *, 7> m_days{};
    QLineEdit *m_confirm = nullptr;
    std::array<QPushButton *, 6> m_buttons{};
    bool m_found = false;
    std::optional<int> m_shownCode;
};
