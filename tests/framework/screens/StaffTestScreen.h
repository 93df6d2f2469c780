#pragma once

#include "framework/NumberPictures.h"
#include "framework/screens/EntryForm.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "store/Normalisers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

// A staff-like entry screen for the controller's tests: the staff table Tan with the code,
// reading, name, short name and level, laid out with whatever tags a test gives (so the
// control indices and the item positions can differ). The text fields map to Tan's columns
// by their item position: 00 Code, 01 kana, 02 Namae, 03 Ryaku, 04 TanLevel; other
// positions are entry-only.
class StaffTestScreen : public EntryForm
{
public:
    StaffTestScreen(ScreenServices &services, const QStringList &eboxTags, const QStringList &cboxTags = {},
                    bool aOption = true)
        : EntryForm(services)
    {
        setWindowTitle(u"担当者マスター"_qs);
        int top = 600;
        for (const QString &tag : eboxTags) {
            addEbox(tag, 1800, top, 3000);
            top += 420;
        }
        for (const QString &tag : cboxTags) {
            QComboBox *box = addCbox(tag, 1800, top, 3000);
            (void)box;
            top += 420;
        }
        layoutCommon(8400, top + 2400);
        bureaucrat().formLoad(static_cast<int>(eboxTags.size() + cboxTags.size()),
                              static_cast<int>(eboxTags.size()), static_cast<int>(cboxTags.size()), aOption);
        openMyrs(u"SELECT * FROM Tan ORDER BY Code"_qs);
        // Which ebox shows which column: by the tag's item position.
        for (int i = 0; i < eboxCount(); ++i)
            m_column[i] = eboxTags[i].left(2).toInt();
    }

    // The text field of an item position.
    QLineEdit *field(int position) const
    {
        for (int i = 0; i < eboxCount(); ++i)
            if (m_column[i] == position)
                return ebox(i);
        return nullptr;
    }

    bool Register(RecordMode aMode) override
    {
        lastRegisterMode = aMode;
        ++registerCalls;
        if (refuseRegister)
            return false;
        Recordset &rs = *myrs();
        rs.requery();
        const int code = NumToInt(field(0)->text());
        if (aMode == RecordMode::New || !rs.findFirst(u"Code"_qs, code))
            rs.addNew();
        else
            rs.edit();
        rs.setField(u"Code"_qs, code);
        rs.setField(u"kana"_qs, EmptyToSpace(text(1)));
        rs.setField(u"Namae"_qs, EmptyToSpace(text(2)));
        rs.setField(u"Ryaku"_qs, EmptyToSpace(text(3)));
        rs.setField(u"TanLevel"_qs, NumToInt(text(4)));
        rs.update();
        updateBarRange();
        return true;
    }

    void Display() override
    {
        Recordset &rs = *myrs();
        static const char16_t *columns[] = {u"Code", u"kana", u"Namae", u"Ryaku"};
        for (int p = 0; p < 4; ++p)
            if (QLineEdit *box = field(p))
                box->setText(rs.field(QString::fromUtf16(columns[p])).toString().trimmed());
        if (QLineEdit *level = field(4))
            level->setText(FormatRight(rs.field(u"TanLevel"_qs).toInt64(), u"###"_qs));
    }

    bool deleteRec() override
    {
        Recordset &rs = *myrs();
        if (!rs.findFirst(u"Code"_qs, NumToInt(field(0)->text())))
            return false;
        rs.deleteCurrent();
        updateBarRange();
        return true;
    }

    void clearDisplay() override { ++clearDisplayCalls; }

    void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers) override
    {
        if (Index == 0 && KeyCode == Qt::Key_F6)
            lookupOnF6(ebox(0), KeyCode, u"Tan"_qs);
    }

    void eboxLostFocus(int Index) override { lostFocus << Index; }

    using EntryForm::updateBarRange;

    RecordMode lastRegisterMode = RecordMode::View;
    int registerCalls = 0;
    int clearDisplayCalls = 0;
    bool refuseRegister = false;
    QList<int> lostFocus;

private:
    QString text(int position) const
    {
        QLineEdit *box = field(position);
        return box ? box->text() : QString();
    }

    int m_column[32] = {};
};
