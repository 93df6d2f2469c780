/*
 * The base of the entry screens. The constructor creates the five command buttons, the message and
 * mode labels, the confirmation field and the record bar. Buttons 0 to 3 go to the controller's
 * Action and button 4 to listButtonClicked. Subclasses add fields with addEbox and addCbox, whose
 * indexes follow the order of the calls, then call layoutCommon and openMyrs. updateBarRange and
 * BarChange keep Bar in step with myrs, and pBarLockFlg stops a range change from redisplaying a
 * record.
 */
#include "framework/screens/EntryForm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/ScreenServices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {

// Each caption's index is the Command index. There are only four actions because the fifth button
// is the list button.
const char16_t *const CommandCaptions[5] = {u"メニューに戻る(Esc)", u"画面クリア(F1)", u"保存(F10)", u"削除(F2)",
                                            u"一覧(F6)"};
const EntryAction CommandActions[4] = {EntryAction::Close, EntryAction::Clear, EntryAction::Register,
                                       EntryAction::Delete};

} // namespace

EntryForm::EntryForm(ScreenServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_bureaucrat(*this)
{
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(QString::fromUtf16(CommandCaptions[i]), this);
        m_command[i] = button;
        // i is captured by value, so each button keeps its own index.
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (i < 4)
                m_bureaucrat.Action(CommandActions[i]);
            else
                listButtonClicked();
        });
    }
    m_message = new QLabel(this);
    m_mode = new QLabel(mBureaucrat::modeCaption(RecordMode::View), this);
    m_mode->setAlignment(Qt::AlignCenter);
    m_mode->setFrameShape(QFrame::Box);
    m_recLabel = new QLabel(QStringLiteral("確認"), this);
    m_recField = new QLineEdit(this);
    // The confirmation field takes a single character.
    m_recField->setMaxLength(1);
    m_bar = new QScrollBar(Qt::Horizontal, this);
    // Bar has an empty range until openMyrs sets it.
    m_bar->setRange(0, 0);
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) { BarChange(value); });
}

EntryForm::~EntryForm() = default;

QLineEdit *EntryForm::ebox(int index) const
{
    // An index out of range gives nullptr instead of failing.
    return index >= 0 && index < eboxCount() ? m_ebox[index] : nullptr;
}

int EntryForm::eboxIndex(const QObject *box) const
{
    const auto it = std::find(m_ebox.begin(), m_ebox.end(), box);
    return it == m_ebox.end() ? -1 : static_cast<int>(it - m_ebox.begin());
}

QComboBox *EntryForm::cbox(int index) const
{
    return index >= 0 && index < cboxCount() ? m_cbox[index] : nullptr;
}

Context &EntryForm::context()
{
    return m_services.context();
}

Recordset *EntryForm::myrs()
{
    return m_myrs.isOpen() ? &m_myrs : nullptr;
}

QLineEdit *EntryForm::addEbox(const QString &tag, int left, int top, int width, int height)
{
    auto *box = new QLineEdit(this);
    // The field tag is kept as the widget's "tag" property; the box's index is its position in
    // m_ebox.
    box->setProperty("tag", tag);
    placeTwips(box, left, top, width, height);
    m_ebox.push_back(box);
    return box;
}

QComboBox *EntryForm::addCbox(const QString &tag, int left, int top, int width, int height)
{
    auto *box = new QComboBox(this);
    box->setProperty("tag", tag);
    placeTwips(box, left, top, width, height);
    m_cbox.push_back(box);
    return box;
}

QLabel *EntryForm::addLabel(const QString &caption, int left, int top, int width, int height)
{
    auto *label = new QLabel(caption, this);
    placeTwips(label, left, top, width, height);
    return label;
}

void EntryForm::addBankRow(const QString &caption, int firstTag, int labelLeft, int boxLeft, int branchLeft, int top)
{
    auto tag = [firstTag](int offset, int width) {
        // The number is zero-padded to two digits. firstTag 5 gives "05_S4", "06_S15", "07_S3",
        // "08_S15".
        return u"%1_S%2"_qs.arg(firstTag + offset, 2, 10, QLatin1Char('0')).arg(width);
    };
    // The label fills the space up to the box, less 60 twips.
    addLabel(caption, labelLeft, top + 30, boxLeft - labelLeft - 60);
    addEbox(tag(0, 4), boxLeft, top, 700);
    addEbox(tag(1, 15), boxLeft + 760, top, 2300);
    addLabel(u"支店"_qs, branchLeft, top + 30, 700);
    addEbox(tag(2, 3), branchLeft + 760, top, 600);
    addEbox(tag(3, 15), branchLeft + 1420, top, 2300);
}

// Works upward from the window's bottom edge. For 7200 × 5400 twips: buttons 1344 wide at top
// 4830, message at 4440, record row at 3990.
void EntryForm::layoutCommon(int width, int height)
{
    constexpr int margin = 120;
    constexpr int buttonHeight = 450;
    const int buttonTop = height - margin - buttonHeight;
    const int buttonWidth = (width - 2 * margin - 4 * 60) / 5;
    for (int i = 0; i < 5; ++i)
        placeTwips(m_command[i], margin + i * (buttonWidth + 60), buttonTop, buttonWidth, buttonHeight);
    const int messageTop = buttonTop - 390;
    placeTwips(m_message, margin, messageTop, width - 2 * margin, 300);
    const int recordTop = messageTop - 450;
    placeTwips(m_recField, width - margin - 500, recordTop, 500, 330);
    placeTwips(m_recLabel, width - margin - 500 - 620, recordTop + 30, 560, 300);
    placeTwips(m_bar, margin, recordTop + 40, width - 2 * margin - 1300, 255);
    placeTwips(m_mode, width - margin - 1100, margin, 1100, 330);
    // This records the window size in twips for ScaleForm; a top-level window is only resized, not
    // moved.
    placeTwips(this, 0, 0, width, height);
}

void EntryForm::openMyrs(const QString &sql, std::vector<Value> params)
{
    // The query runs on the context's YearDatabase.
    m_myrs.open(context().YearDatabase, sql, std::move(params));
    updateBarRange();
}

bool EntryForm::askAndDeleteCurrent(long long code, const QString &detail)
{
    const QString question = u"コード : "_qs + QString::number(code) + u'\n' + detail + u'\n'
                             + u"を削除してよろしいですか？"_qs;
    QMessageBox box(QMessageBox::Critical, u"削除"_qs, question, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Anything other than OK, including Esc, leaves the record untouched and returns false.
    if (ExecReturningFocus(box) != QMessageBox::Ok)
        return false;
    // Requires myrs to have been opened, since myrs() is nullptr before openMyrs.
    myrs()->deleteCurrent();
    // Reading again drops the deleted row, so the record count used for Bar's range is current.
    myrs()->requery();
    updateBarRange();
    return true;
}

void EntryForm::updateBarRange()
{
    // setRange may clamp Bar's value and emit valueChanged; the flag makes BarChange ignore that
    // signal.
    pBarLockFlg = true;
    // 5 records give the range 0 to 4; no records, or no open set, give 0 to 0.
    m_bar->setRange(0, std::max(0, m_myrs.isOpen() ? m_myrs.recordCount() - 1 : 0));
    pBarLockFlg = false;
}

void EntryForm::BarChange(int value)
{
    if (pBarLockFlg || !m_myrs.isOpen() || m_myrs.recordCount() == 0)
        return;
    // Positions absolutely: back to the first row, then forward by Bar's value.
    m_myrs.moveFirst();
    m_myrs.move(value);
    // A value past the last row shows nothing.
    if (m_myrs.eof())
        return;
    Display();
    m_bureaucrat.recordShown();
}

void EntryForm::lookupOnF6(QLineEdit *box, int &KeyCode, const QString &state, const QString &sup1,
                           const QString &sup2, bool withAppend)
{
    if (auto code = m_services.lookup(state, sup1, sup2, withAppend)) {
        box->setText(*code);
        // Return makes the caller's key handling go on as if the operator had confirmed the code;
        // 0 swallows F6.
        KeyCode = Qt::Key_Return;
    } else {
        KeyCode = 0;
    }
}
