/*
 * A delivery pattern form built on a plain QWidget: a code field, seven day-quantity fields from
 * Sunday to Saturday, a one-character confirm field and six buttons. Key presses in these fields
 * reach fieldKey through eventFilter, using field numbers -1 for the code, 0 to 6 for the days and
 * 7 for confirm. fieldKey moves the cursor and passes function keys to commonKey, which the
 * buttons also call. ShowPattern sets m_found and m_shownCode, and SavePattern and DeletePattern
 * rely on them to know which stored pattern the form shows. Errors from DeliveryPatterns arrive as
 * StoreError and are shown as alerts.
 */
#include "masters/screens/RondoPatM_frm.h"

#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "masters/DeliveryPatterns.h"
#include "masters/PatternList.h"
#include "print/screens/ReportOutput.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int FormWidth = 8160;
constexpr int FormHeight = 3900;
constexpr int DayLeft = 1800;
constexpr int DayStep = 660;
constexpr int DayWidth = 600;

constexpr int CodeField = -1;
constexpr int ConfirmField = 7;

// The pattern code typed, as a whole number; nothing for a fraction.
std::optional<int> typedCode(const QString &text)
{
    const double v = NumVal(text);
    // A fraction or a value above 1e9 in size yields nothing, which keeps the int cast in range:
    // "12" gives 12, while "12.5" gives nothing.
    if (v != std::floor(v) || std::abs(v) > 1e9)
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

RondoPatM_frm::RondoPatM_frm(ScreenServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    // A window of its own also when the menu is given as its parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("パターンマスター"));

    auto label = [this](const QString &text, int left, int top, int width, Qt::Alignment align = Qt::AlignLeft) {
        auto *l = new QLabel(text, this);
        l->setAlignment(align | Qt::AlignVCenter);
        placeTwips(l, left, top, width, 300);
        return l;
    };

    label(QStringLiteral("コード"), 360, 390, 1200);
    m_code = new QLineEdit(this);
    m_code->setMaxLength(4);
    placeTwips(m_code, DayLeft, 360, 900, 330);

    label(QStringLiteral("曜日"), DayLeft, 900, 7 * DayStep - (DayStep - DayWidth), Qt::AlignHCenter);
    static const char16_t *const dayNames[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    label(QStringLiteral("配達本数"), 360, 1590, 1300);
    for (int d = 0; d < 7; ++d) {
        label(QString::fromUtf16(dayNames[d]), DayLeft + d * DayStep, 1230, DayWidth, Qt::AlignHCenter);
        auto *box = new QLineEdit(this);
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignRight);
        placeTwips(box, DayLeft + d * DayStep, 1560, DayWidth, 330);
        m_days[d] = box;
    }

    // The confirm label is right-aligned in the 600 twips just left of the Saturday column, where
    // the confirm field sits.
    label(QStringLiteral("確認"), DayLeft + 6 * DayStep - 660, 2190, 600, Qt::AlignRight);
    m_confirm = new QLineEdit(this);
    m_confirm->setMaxLength(1);
    placeTwips(m_confirm, DayLeft + 6 * DayStep, 2160, DayWidth, 330);

    static const char16_t *const captions[6] = {u"ﾒﾆｭｰに戻る(Esc)", u"クリア(F1)", u"削除(F2)",
                                                u"一覧(F6)",        u"印刷(F9)",   u"保存(F10)"};
    static const int keys[6] = {Qt::Key_Escape, Qt::Key_F1, Qt::Key_F2, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10};
    // (8160 - 240 - 300) / 6 = 1270. Buttons start at 120 and step 1330, so the last one ends at
    // 8040, leaving 120 on the right as on the left.
    const int buttonWidth = (FormWidth - 240 - 5 * 60) / 6;
    for (int i = 0; i < 6; ++i) {
        auto *button = new QPushButton(QString::fromUtf16(captions[i]), this);
        placeTwips(button, 120 + i * (buttonWidth + 60), 3000, buttonWidth, 480);
        const int key = keys[i];
        connect(button, &QPushButton::clicked, this, [this, key] {
            // F6 goes straight to lookupCode because commonKey has no F6 case.
            if (key == Qt::Key_F6)
                lookupCode();
            else
                commonKey(key);
        });
        m_buttons[i] = button;
    }
    placeTwips(this, 0, 0, FormWidth, FormHeight);

    m_code->installEventFilter(this);
    for (QLineEdit *box : m_days)
        box->installEventFilter(this);
    m_confirm->installEventFilter(this);
    // Tab order follows the screen: code, Sunday to Saturday, then confirm.
    setTabOrder(m_code, m_days[0]);
    for (int d = 0; d < 6; ++d)
        setTabOrder(m_days[d], m_days[d + 1]);
    setTabOrder(m_days[6], m_confirm);
    m_code->setFocus();
}

RondoPatM_frm::~RondoPatM_frm() = default;

void RondoPatM_frm::alert(const QString &text)
{
    ShowAlert(text, m_services.context().settings, this);
}

void RondoPatM_frm::focusField(int field)
{
    // Any field number other than -1 or 7 is used directly as a day index, so callers must pass 0
    // to 6 for days.
    QLineEdit *box = field == CodeField ? m_code : field == ConfirmField ? m_confirm : m_days[field];
    SelectAllText(box);
}

void RondoPatM_frm::clearDisplay()
{
    // The cursor first: a quantity field that it leaves would read 0 again.
    focusField(CodeField);
    m_code->clear();
    for (QLineEdit *box : m_days)
        box->clear();
    m_confirm->clear();
    // With m_found false, a later save passes no shown code, even though m_shownCode still holds
    // the last one.
    m_found = false;
}

void RondoPatM_frm::ShowPattern()
{
    Database &db = m_services.db();
    double value = NumVal(m_code->text());
    // A code that reads as 0 takes the next free code from the store. A code above MaxCode means
    // none is free: the alert is shown and the fields are left as they were.
    if (value == 0) {
        value = DeliveryPatterns::NextPatternCode(db);
        if (value > DeliveryPatterns::MaxCode) {
            alert(QStringLiteral("空いているコードがありません。コードを入力してください。"));
            return;
        }
    }
    m_code->setText(TrimStr(value + 0.0));
    // The days are blanked before the lookup, so a code that is not found shows an empty week
    // ready for entry.
    for (QLineEdit *box : m_days)
        box->clear();

    const std::optional<int> code = typedCode(m_code->text());
    const std::optional<QString> kohaiType = code ? DeliveryPatterns::PatternKohaiType(db, *code) : std::nullopt;
    m_found = kohaiType.has_value();
    if (!m_found)
        return;
    // Only a found pattern updates m_shownCode; m_found records whether the form currently shows
    // one.
    m_shownCode = *code;
    const DeliveryPatterns::WeekQuantities q = DeliveryPatterns::Quantities(*kohaiType);
    for (int d = 0; d < 7; ++d)
        m_days[d]->setText(TrimStr(q[d]));
}

bool RondoPatM_frm::SavePattern()
{
    if (m_code->text().trimmed().isEmpty())
        return false;

    std::array<QString, 7> typed;
    for (int d = 0; d < 7; ++d)
        typed[d] = m_days[d]->text();
    int badDay = 0;
    // badDay receives the first day whose text would not convert, so the cursor can be put on that
    // day.
    const std::optional<QString> kohaiType = DeliveryPatterns::KohaiType(typed, &badDay);
    if (!kohaiType) {
        alert(DeliveryPatterns::QuantityProblemMessage());
        focusField(badDay);
        return false;
    }
    const std::optional<int> code = typedCode(m_code->text());

    using DeliveryPatterns::SaveResult;
    SaveResult result;
    try {
        // A code that is not a whole number gives BadCode without touching the store, so it is
        // reported through the same message path as the store's own outcomes.
        if (!code)
            result.outcome = SaveResult::BadCode;
        else
            result = DeliveryPatterns::SavePattern(m_services.db(), m_found ? m_shownCode : std::nullopt, *code,
                                                   *kohaiType);
    } catch (const StoreError &e) {
        alert(QStringLiteral("保存できませんでした。") + u'\n' + e.description());
        return false;
    }

    if (result.outcome == SaveResult::Saved) {
        clearDisplay();
        return true;
    }
    alert(DeliveryPatterns::SaveProblemMessage(result));
    // On a duplicate the form is cleared and the existing pattern's code is put in the code field,
    // so Enter shows that pattern.
    if (result.outcome == SaveResult::Duplicate) {
        clearDisplay();
        m_code->setText(TrimStr(result.existingCode));
    }
    focusField(CodeField);
    return false;
}

bool RondoPatM_frm::DeletePattern()
{
    // Only a pattern shown by ShowPattern can be deleted; after a clear or a code that was not
    // found, F2 does nothing.
    if (!m_found || !m_shownCode)
        return false;
    const int code = *m_shownCode;
    try {
        // The in-use test runs before the question. DeletePattern refusing afterwards gets the
        // same message, because a delivery address may start using the pattern meanwhile.
        if (DeliveryPatterns::PatternInUse(m_services.db(), code)) {
            alert(QStringLiteral("このパターンは戸配先で使用中のため、削除できません。"));
            return false;
        }
        QMessageBox ask(QMessageBox::Critical, QStringLiteral("削除"),
                        QStringLiteral("コード : ") + TrimStr(code) + QStringLiteral("\r\nを削除してよろしいですか？"),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        if (ExecReturningFocus(ask) != QMessageBox::Ok)
            return false;
        if (!DeliveryPatterns::DeletePattern(m_services.db(), code)) {
            alert(QStringLiteral("このパターンは戸配先で使用中のため、削除できません。"));
            return false;
        }
    } catch (const StoreError &e) {
        alert(QStringLiteral("削除できませんでした。") + u'\n' + e.description());
        return false;
    }
    clearDisplay();
    return true;
}

void RondoPatM_frm::PrintPatternList()
{
    Context &ctx = m_services.context();
    std::unique_ptr<ReportOutput> output = ReportOutput::open(ctx.settings, this, QStringLiteral("配達パターン一覧"));
    // Without an opened output nothing is printed and no cursor is changed.
    if (!output)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ::PrintPatternList(ctx.YearDatabase, ctx.settings, output->target());
    } catch (const StoreError &e) {
        QApplication::restoreOverrideCursor();
        alert(QStringLiteral("印刷できませんでした。") + u'\n' + e.description());
        return;
    }
    QApplication::restoreOverrideCursor();
    // finish is called only after the list printed without a store error.
    output->finish();
}

void RondoPatM_frm::lookupCode()
{
    // A picked code is only placed in the field; the pattern is shown on the next Enter, Down or
    // Tab.
    if (const std::optional<QString> picked = m_services.lookupPattern())
        m_code->setText(*picked);
    focusField(CodeField);
}

bool RondoPatM_frm::commonKey(int key)
{
    // True means the key was used, so fieldKey and keyPressEvent stop it going further.
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F1:
        clearDisplay();
        return true;
    case Qt::Key_F2:
        DeletePattern();
        return true;
    case Qt::Key_F9:
        PrintPatternList();
        return true;
    case Qt::Key_F10:
        SavePattern();
        return true;
    default:
        return false;
    }
}

bool RondoPatM_frm::fieldKey(int field, int key, Qt::KeyboardModifiers modifiers)
{
    // Tab keys are translated first, so Tab can count as a forward key together with Return, Enter
    // and Down.
    key = TranslateTabKey(key, modifiers);
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (field == CodeField) {
        if (forward) {
            try {
                ShowPattern();
            } catch (const StoreError &e) {
                alert(e.description());
                // On a store error the cursor stays in the code field.
                return true;
            }
            focusField(0);
            return true;
        }
        if (key == Qt::Key_F6) {
            lookupCode();
            return true;
        }
        // Up in the code field is swallowed because there is no field above it. Other keys that
        // commonKey does not take reach the line edit.
        return key == Qt::Key_Up || commonKey(key);
    }
    if (field == ConfirmField) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SavePattern();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusField(6);
            return true;
        }
        // Down on confirm is swallowed because there is no field below it.
        return key == Qt::Key_Down || commonKey(key);
    }
    if (forward) {
        // Forward from Saturday (6) goes to confirm; Up from Sunday (0) goes back to the code.
        focusField(field == 6 ? ConfirmField : field + 1);
        return true;
    }
    if (key == Qt::Key_Up) {
        focusField(field == 0 ? CodeField : field - 1);
        return true;
    }
    // F6 in a day field is swallowed and does nothing.
    return key == Qt::Key_F6 || commonKey(key);
}

bool RondoPatM_frm::eventFilter(QObject *watched, QEvent *event)
{
    // -2 marks an object that is not one of the form's fields.
    int field = -2;
    if (watched == m_code)
        field = CodeField;
    else if (watched == m_confirm)
        field = ConfirmField;
    for (int d = 0; d < 7; ++d)
        if (watched == m_days[d])
            field = d;
    if (field == -2)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        return fieldKey(field, key->key(), key->modifiers());
    }
    if (event->type() == QEvent::FocusOut && field >= 0 && field < 7) {
        // A quantity reads as its number: an empty field shows 0.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or a popup leaves the text alone, so switching away and
        // back does not rewrite a day.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // A text that is no storable quantity stays as typed, so the save can name it.
            QLineEdit *box = m_days[field];
            if (DeliveryPatterns::QuantityText(box->text()))
                box->setText(TrimStr(TypedCode(box->text())));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RondoPatM_frm::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the form itself, not one of the filtered fields, still get Esc, F1, F2, F9
    // and F10.
    if (commonKey(event->key()))
        return;
    QWidget::keyPressEvent(event);
}
