#pragma once

#include "masters/screens/CodeMasterForm.h"

#include <array>

// The shared code master for districts ("Cku", "地区マスター登録"), customer statuses
// ("Chi", "地位マスター登録") and units ("Tni", "単位マスター登録"), chosen by
// settings.CurrentTable when the screen is built. The unit variant enters only the code and
// a name of at most 4 bytes; its reading and short-name fields are hidden and skipped.
// The opener sets CurrentTable, builds the screen and scales it (ScaleForm) before showing.
class ms_frm : public CodeMasterForm
{
    Q_OBJECT
public:
    // Throws std::invalid_argument when CurrentTable names none of the three tables.
    explicit ms_frm(ScreenServices &services, QWidget *parent = nullptr);

    // The labels of fields 00..03 (shown or hidden as the table needs).
    QLabel *fieldLabel(int index) const { return m_labels.at(index); }

private:
    std::array<QLabel *, 4> m_labels{};
};
