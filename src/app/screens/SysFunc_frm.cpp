/*
 * Edits the zSysFunc settings rows one code at a time, on top of the EntryForm framework. The
 * constructor builds the code and contents fields and opens the table in code order. lookUpCode
 * turns a typed code into either a shown row or a new one, and m_lastCode remembers it so that the
 * same code is not read twice. Register and deleteRec work on the row whose code is shown, and
 * clearDisplay resets m_lastCode. The password row's contents are only ever shown as set or unset,
 * never as stored.
 */
#include "app/screens/SysFunc_frm.h"

#include "app/SystemSettingRules.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/TypedNumbers.h"
#include "store/Normalisers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int FormWidth = 9000;
constexpr int FormHeight = 3900;
// The code is right-aligned to the picture's eight places, so 21 is shown padded on the left to
// eight characters.
const QString CodePicture = u"#######0"_qs;

} // namespace

SysFunc_frm::SysFunc_frm(ScreenServices &services, QWidget *parent)
    : EntryForm(services, parent)
{
    const QString caption = u"System Function"_qs;
    setWindowTitle(caption);
    m_title = new QLabel(caption, this);
    QFont font = m_title->font();
    font.setPointSizeF(15);
    font.setBold(true);
    m_title->setFont(font);
    placeTwips(m_title, 240, 150, 6000, 450);

    addLabel(u"コード"_qs, 480, 930, 1200);
    addEbox(u"00_N########"_qs, 1800, 900, 1350);
    addLabel(u"内容"_qs, 480, 1380, 1200);
    addEbox(u"01_S50"_qs, 1800, 1350, 6900);

    layoutCommon(FormWidth, FormHeight);
    Command(4)->setVisible(false); // no lookup list on this screen
    bureaucrat().formLoad(2, 2, 0, false);
    openMyrs(u"SELECT * FROM zSysFunc ORDER BY Code"_qs);
    ebox(0)->setAlignment(Qt::AlignRight); // the code comes padded to its picture's width
    ebox(0)->setFocus();                   // the window opens on the code
}

void SysFunc_frm::showContents(long long code, const QString &stored)
{
    // The password row's stored text is replaced by "設定済み" when it has text and by "未設定" when it
    // is empty; the field is made read-only. Every other row unlocks the field again.
    if (code == SystemSettingRules::PasswordCode) {
        ebox(1)->setText(HasText(stored) ? u"設定済み"_qs : u"未設定"_qs);
        ebox(1)->setReadOnly(true);
    } else {
        ebox(1)->setReadOnly(false);
        ebox(1)->setText(stored);
    }
}

void SysFunc_frm::Display()
{
    Recordset *rs = myrs();
    // Shows nothing when no query is open or it sits before the first or after the last row.
    if (!rs || rs->bof() || rs->eof())
        return;
    const long long code = NullToZero(rs->field(u"Code"_qs)).toInt64();
    ebox(0)->setText(FormatRight(code, CodePicture));
    showContents(code, NullToEmpty(rs->field(u"contents"_qs)));
}

bool SysFunc_frm::lookUpCode()
{
    // Text that is not a number, or is zero, is refused with a beep and stays selected.
    const std::optional<int> code = NumToLongChecked(ebox(0)->text());
    if (!code || *code == 0) {
        // A setting needs its number; an empty code field goes nowhere.
        QApplication::beep();
        SelectAllText(ebox(0));
        return false;
    }
    // Repeating the code already looked up returns true, so the key is left to the form without
    // rereading the row.
    if (*code == m_lastCode)
        return true;

    Recordset *rs = myrs();
    // An existing row is shown in Edit record mode, though the mode label reads View. The scroll
    // bar is moved to the row while pBarLockFlg is set. Returning false keeps the focus on the
    // code, with its text selected.
    if (rs->findFirst(u"Code"_qs, *code)) {
        bureaucrat().setRecordMode(RecordMode::Edit);
        Display();
        mode()->setText(mBureaucrat::modeCaption(RecordMode::View));
        pBarLockFlg = true;
        Bar()->setValue(rs->absolutePosition());
        pBarLockFlg = false;
        SelectAllText(ebox(0));
        m_lastCode = *code;
        return false;
    }

    // An unknown code starts a new row: the contents are cleared, the code is rewritten to its
    // picture, and returning true lets the key move on.
    bureaucrat().setRecordMode(RecordMode::New);
    ebox(1)->clear();
    ebox(0)->setText(FormatRight(static_cast<long long>(*code), CodePicture));
    showContents(*code, QString());
    mode()->setText(mBureaucrat::modeCaption(RecordMode::New));
    m_lastCode = *code;
    return true;
}

void SysFunc_frm::eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    // Setting KeyCode to 0 consumes the key whenever lookUpCode says so.
    if (Index == 0 && (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Down) && !lookUpCode())
        KeyCode = 0;
}

bool SysFunc_frm::Register(RecordMode aMode)
{
    (void)aMode; // the row is found again by its code, whatever the mode
    const std::optional<int> code = NumToLongChecked(ebox(0)->text());
    if (!code || *code == 0) {
        ShowAlert(u"コードを入力してください。"_qs, context().settings, this);
        SelectAllText(ebox(0));
        return false;
    }
    // For the password code, the selection goes to the code field because its contents field is
    // read-only.
    const QString problem = SystemSettingRules::contentsProblem(*code, ebox(1)->text());
    if (!problem.isEmpty()) {
        ShowAlert(problem, context().settings, this);
        SelectAllText(*code == SystemSettingRules::PasswordCode ? ebox(0) : ebox(1));
        return false;
    }

    Recordset *rs = myrs();
    // Requeries before searching, so the row is looked up in the table as it is stored now. An
    // existing code is edited rather than added a second time.
    rs->requery();
    if (rs->findFirst(u"Code"_qs, *code))
        rs->edit();
    else
        rs->addNew();
    rs->setField(u"Code"_qs, *code);
    rs->setField(u"contents"_qs, EmptyToSpace(ebox(1)->text()));
    try {
        rs->update();
    } catch (...) {
        rs->cancelUpdate();
        throw;
    }
    // Requeries and finds the row again, so the recordset sits on the saved row and the bar's
    // range counts it.
    rs->requery();
    rs->findFirst(u"Code"_qs, *code);
    updateBarRange();
    m_lastCode = *code;
    return true;
}

bool SysFunc_frm::deleteRec()
{
    const std::optional<int> code = NumToLongChecked(ebox(0)->text());
    // The password row is refused before any lookup, with the rules' message for that code with
    // empty contents.
    if (code && *code == SystemSettingRules::PasswordCode) {
        ShowAlert(SystemSettingRules::contentsProblem(*code, QString()), context().settings, this);
        return false;
    }
    Recordset *rs = myrs();
    // Only the row of the code shown is ever deleted; without one there is nothing to do.
    if (!code || *code == 0 || !rs->findFirst(u"Code"_qs, *code))
        return false;
    // Returns false, with the display untouched, when askAndDeleteCurrent does not delete.
    if (!askAndDeleteCurrent(*code, NullToEmpty(rs->field(u"contents"_qs))))
        return false;
    clearDisplay();
    return true;
}

void SysFunc_frm::clearDisplay()
{
    // Forgetting the code makes the next lookup read its row again, and unlocking the contents
    // undoes the lock left by a shown password row.
    m_lastCode = 0;
    ebox(1)->setReadOnly(false);
    bureaucrat().setRecordMode(RecordMode::View);
    mode()->setText(mBureaucrat::modeCaption(RecordMode::View));
}
