#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QRadioButton;

// The two-choice question ("選択"): a frame `Frame` whose title is the question, the option
// buttons `Option(0)` (the yes answer) and `Option(1)` (the no answer), one of them selected
// when the window opens, and the hint "↑、↓、リターンキーで決定します。". Up selects Option(0), Down Option(1) (no
// wrapping), Return confirms the selected option; Tab and Shift+Tab act as Return and Up.
// Esc and the close box answer no.
class Confirm_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Confirm_frm(QWidget *parent = nullptr);

    // Sets the question and the answers and selects the yes answer, or the no answer when
    // noSelected. A question wider than the frame widens the window (within the screen).
    // Call it after the window was scaled.
    void setQuestion(const QString &question, const QString &yes, const QString &no, bool noSelected = false);
    // True when the window was confirmed with Option(0) selected.
    bool answer() const;

    QGroupBox *Frame = nullptr;
    QRadioButton *Option[2] = {nullptr, nullptr};
    QLabel *Hint = nullptr;
    QLabel *Icon = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
