#pragma once

#include "masters/screens/CodeMasterForm.h"

// The staff master "担当者マスター": code, reading, name, short name and level of each
// member of staff (table Tan). The main menu opens it; the opener scales it (ScaleForm)
// before it first shows it.
class Tan_frm : public CodeMasterForm
{
    Q_OBJECT
public:
    explicit Tan_frm(ScreenServices &services, QWidget *parent = nullptr);
};
