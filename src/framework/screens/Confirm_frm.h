#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QRadioButton;

// The two-choice question ("選択"): a frame `Frame` whose title is the question, the option
// buttons `Option(0)` (the yes answer, selected when the window opens) and `Option(1)`, and
// the hint "↑、↓、リターンキーで決定します。". Up selects Option(0), Down Option(1) (no
// wrapping), Return confirms the selected option; Tab and Shift+Tab act as Return and Up.
// Esc and the close box answer no.
class Confirm_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Confirm_frm(QWidget *parent = nullptr);

    void setQuestion(const QString &question, const QString &yes, const QString &no);
    // True when the window was confirmed with Option(0) selected.
    bool answer() const;

    QGroupBox *Frame = nullptr;
    QRadioButton *Option[2] = {nullptr, nullptr};
    QLabel *Hint = nullptr;
    QLabel *Icon = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
