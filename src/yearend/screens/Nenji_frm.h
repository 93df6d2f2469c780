#pragma once

#include "framework/screens/RunWindow.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScreenServices;

// The annual update window "年次更新": the old year ebox(0) ("旧", the fiscal year when the
// window opens), the new year ebox(1) ("新", read-only, always the old year + 1), the closing
// day ebox(2) ("締日"), the tick Check "実行後に新年度でスタート" (ticked) and the button
// "年次更新実行", with the notice Caution beside them.
//
// Keys: Return or Down in the old year goes to the closing day, in the closing day to the
// tick, on the tick to the button; Up in a box goes to the old year, on the tick to the
// closing day, on the button to the tick; Tab and Shift+Tab act as Return and Up; on the
// tick 1 ticks it, 0 takes the tick away and Space turns it over; Esc closes (not while the
// run works).
//
// Before the run one question names the old year, the closing day and whether the new year
// starts; "いいえ" is selected when the new year would start. What speaks against starting it
// (closing days not carried yet, an old year without slips) is told in an alert first, and
// the question then begins with "それでも、". A run that ends well
// says so and ends the program through endProgram. A refused closing day or old year (or a
// new year that has already started) is told and the focus goes back to its box; a failed
// run is told with its reason, the new year's store is then as it was before, and the
// window stays.
class Nenji_frm : public RunWindow
{
    Q_OBJECT
public:
    explicit Nenji_frm(ScreenServices &services, QWidget *parent = nullptr);

    // "年次更新実行".
    void RunAnnualUpdate();

    // Ends the program after a run (set by the main menu).
    std::function<void()> endProgram;

    std::array<QLineEdit *, 3> ebox{};
    QCheckBox *Check = nullptr;
    QPushButton *Command = nullptr;
    QLabel *Caution = nullptr;

protected:
    bool filteredKey(QObject *watched, QKeyEvent *keyEvent) override;

private:
    ScreenServices &m_services;
};
