/*
 * Implements the shared code-table screen on EntryForm. Its pieces are a title label, a recordset
 * over one code table, and the boxes ebox 0..4. The code box is checked on Return/Down, on losing
 * focus and again in Register, all through codeProblem and refuseCode. Register builds a
 * CodeMasterRow from the boxes and hands it to CodeMasters::save. Display and deleteRec work on
 * the current row of myrs.
 */
#include "masters/screens/CodeMasterForm.h"

#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/TypedNumbers.h"
#include "store/Normalisers.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString CodePicture = u"####0"_qs;
const QString LevelPicture = u"###"_qs;

} // namespace

CodeMasterForm::CodeMasterForm(ScreenServices &services, const CodeMasterTable &table, const QString &duplicateLead,
                               const QString &missingText, QWidget *parent)
    : EntryForm(services, parent)
    , m_table(table)
    , m_duplicateLead(duplicateLead)
    , m_missingText(missingText)
{
}

void CodeMasterForm::setTitle(const QString &title, int width)
{
    setWindowTitle(title);
    // The label is created on the first call only, and later calls retitle and replace it.
    if (!m_title) {
        m_title = new QLabel(this);
        QFont font(u"ＭＳ ゴシック"_qs);
        font.setPointSizeF(15);
        font.setBold(true);
        m_title->setFont(font);
    }
    m_title->setText(title);
    // The position and size are in twips; the width leaves 1700 twips of the window uncovered.
    placeTwips(m_title, 240, 150, width - 1700, 450);
}

void CodeMasterForm::openTable()
{
    // The table name is one of the four of CodeMasterTable::of.
    openMyrs(u"SELECT * FROM "_qs + m_table.table + u" ORDER BY Code"_qs);
    // Numbers come padded to their picture's width; aligned right they line up with the box.
    ebox(0)->setAlignment(Qt::AlignRight);
    if (m_table.hasLevel)
        ebox(4)->setAlignment(Qt::AlignRight);
    ebox(0)->setFocus(); // the window opens on the code
}

QString CodeMasterForm::codeProblem() const
{
    const double value = NumVal(ebox(0)->text());
    // A code from 0 up to codeLimit passes here.
    if (value >= 0 && value <= m_table.codeLimit)
        return QString();
    const QString lead = u"コードに不適切な数値です。\n"_qs;
    if (value < 0)
        return lead + u"1以上にしてください。"_qs;
    return lead + TrimStr(m_table.codeLimit) + u"以下にしてください。"_qs;
}

void CodeMasterForm::refuseCode(const QString &problem)
{
    ShowAlert(problem, context().settings, this);
    SelectAllText(ebox(0));
}

void CodeMasterForm::eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    if (Index != 0)
        return;
    if (KeyCode == Qt::Key_F6) {
        // The lookup sets KeyCode to 0 when it has taken the key, and then nothing else is
        // checked.
        lookupOnF6(ebox(0), KeyCode, m_table.table);
        if (KeyCode == 0)
            return;
    }
    if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Down) {
        const QString problem = codeProblem();
        if (!problem.isEmpty()) {
            refuseCode(problem);
            // Clearing the key keeps the cursor in the code box after the alert.
            KeyCode = 0;
        }
    }
}

void CodeMasterForm::eboxLostFocus(int Index)
{
    // Leaving the name box on tables with kana and short name fills box 3 from box 2 when box 3 is
    // empty.
    if (Index == 2 && m_table.hasKanaAndShort) {
        CopyTextIfEmpty(ebox(2), ebox(3));
    } else if (Index == 0) {
        const QString problem = codeProblem();
        if (!problem.isEmpty())
            refuseCode(problem);
    }
}

bool CodeMasterForm::Register(RecordMode aMode)
{
    const std::optional<int> code = NumToIntChecked(ebox(0)->text());
    // Register needs 1..codeLimit as a whole number. A 0 or a value codeProblem accepts gets the
    // plain "enter a code" alert instead.
    if (!code || *code < 1 || *code > m_table.codeLimit) {
        refuseCode(codeProblem().isEmpty() ? u"コードを入力してください。"_qs : codeProblem());
        return false;
    }
    CodeMasterRow row;
    row.Code = *code;
    row.Namae = ebox(2)->text();
    if (m_table.hasKanaAndShort) {
        row.kana = ebox(1)->text();
        row.Ryaku = ebox(3)->text();
    }
    if (m_table.hasLevel) {
        const std::optional<int> level = NumToIntChecked(ebox(4)->text());
        if (!level) {
            ShowAlert(u"レベルに不適切な数値です。"_qs, context().settings, this);
            SelectAllText(ebox(4));
            return false;
        }
        row.TanLevel = *level;
    }

    const std::optional<CodeMasterSaved> saved =
        CodeMasters::save(context().YearDatabase, *myrs(), m_table, aMode, row);
    // An empty result from save means it found no free code.
    if (!saved) {
        ShowAlert(u"空いているコードがありません。\n登録できませんでした。"_qs, context().settings, this);
        return false;
    }
    updateBarRange();
    // When save stored under another code, the box shows that code before the alert names it.
    if (saved->renumbered) {
        ebox(0)->setText(FormatRight(saved->code, CodePicture));
        ShowAlert(m_duplicateLead + TrimStr(saved->code) + u"で登録しました。"_qs, context().settings, this);
    }
    return true;
}

void CodeMasterForm::Display()
{
    Recordset *rs = myrs();
    // Before the first or after the last row there is nothing to show.
    if (!rs || rs->bof() || rs->eof())
        return;
    ebox(0)->setText(FormatRight(rs->field(u"Code"_qs).toInt64(), CodePicture));
    ebox(2)->setText(NullToEmpty(rs->field(u"Namae"_qs)));
    if (m_table.hasKanaAndShort) {
        ebox(1)->setText(NullToEmpty(rs->field(u"kana"_qs)));
        ebox(3)->setText(NullToEmpty(rs->field(u"Ryaku"_qs)));
    }
    if (m_table.hasLevel)
        ebox(4)->setText(FormatRight(NullToZero(rs->field(u"TanLevel"_qs)).toInt64(), LevelPicture));
}

bool CodeMasterForm::deleteRec()
{
    Recordset *rs = myrs();
    // The code is taken from the digits of the box only. findFirst moves myrs to that row, so
    // askAndDeleteCurrent acts on it.
    const long long code = TypedCode(DigitsOnly(ebox(0)->text()));
    if (!rs || !rs->findFirst(u"Code"_qs, code)) {
        ShowAlert(m_missingText, context().settings, this);
        return false;
    }
    return askAndDeleteCurrent(code, NullToEmpty(rs->field(u"Namae"_qs)));
}
