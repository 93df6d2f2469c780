/*
 * Builds the direct-debit screen: four entry boxes (month, closing day, MMDD debit date, file
 * path) and four function-key buttons whose handlers read the boxes, check them and call the
 * billing code. F5 turns the boxes into a DebitRequestInput, checks it, asks MakeDebitRequest for
 * the file and writes its bytes to the path. F8 reads the result file and books it for the month.
 * A successful F8 keeps its failures and month in m_failures and m_failuresMonth, which F9 prints
 * and which decide whether Command[2] is enabled. Each run lists what it did in `list`, and each
 * refusal goes through complain, which alerts, shows the text and puts the cursor in the field to
 * correct.
 */
#include "reports/screens/RondoFuri_frm.h"

#include "billing/DebitRequest.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "reports/DebitFailureList.h"
#include "reports/screens/ListPrinting.h"
#include "store/PrivateFiles.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

// Put back into `message` each time Return or Down moves to another field, replacing any complaint
// left there.
const QString FieldGuide = u"リターンキーで次の項目へ、↑で戻ります。F5 依頼データ作成、F8 結果データ読込。"_qs;
const QString Title = u"口座振替"_qs;

// Formats amounts for the done messages with this grouping picture, followed by 円.
QString yen(int64_t amount)
{
    return FormatPicture(Currency::fromYen(amount), u"#,###,###,##0"_qs) + u"円"_qs;
}

} // namespace

RondoFuri_frm::RondoFuri_frm(ScreenServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(u"RondoFuri_frm"_qs);
    setWindowTitle(Title);
    placeHeading(this, Title, 240, 240, 3000);

    const Context &ctx = services.context();
    // Rows follow the Field enum order. Row i sits at 840 + 450 * i twips, so the date row's top
    // is 1740 and its label is 15 twips lower.
    const struct { const char16_t *label; int maxLength; int width; } fields[] = {
        {u"月度", 2, 500}, {u"日締", 2, 500}, {u"引落日", 4, 700}, {u"ファイル", 200, 6600}};
    for (int i = 0; i < 4; ++i) {
        const int top = 840 + i * 450;
        placeLabel(this, QString::fromUtf16(fields[i].label), 360, top + 15, 1200);
        // The first three fields are number boxes limited to maxLength. The file field is a plain
        // line edit, named and placed by hand with a fixed height of 330.
        ebox[static_cast<size_t>(i)] = i < FileField
                                          ? placeNumberBox(this, u"ebox%1"_qs.arg(i), fields[i].maxLength, 1560, top,
                                                           fields[i].width)
                                          : new QLineEdit(this);
        if (i == FileField) {
            ebox[FileField]->setObjectName(u"ebox3"_qs);
            placeTwips(ebox[FileField], 1560, top, fields[i].width, 330);
        }
        // All four boxes report to eventFilter, which handles field moves and hands function keys
        // to m_keys.
        ebox[static_cast<size_t>(i)]->installEventFilter(this);
    }
    // Hint beside the closing-day box on row 1 (top 1290 + 15).
    placeLabel(this, u"(0 ですべての締日)"_qs, 2160, 840 + 450 + 15, 2400);
    ExcelChoice = AddExcelChoice(this, 4560, 855, 3600); // for the list of failed debits
    placeLabel(this, u"(月日4桁 例 0627)"_qs, 2360, 840 + 900 + 15, 2400);
    // The month starts at today's month and the closing day at the company setting. The date and
    // file start empty.
    ebox[MonthField]->setText(QString::number(QDate::currentDate().month()));
    ebox[ClosingDayField]->setText(QString::number(ctx.settings.ClosingDay));

    // The order of entries sets the order of the buttons, so buttons[i] becomes Command[i] and
    // Command[2] is the F9 button.
    m_keys = FunctionKeys({
        {Qt::Key_F5, u"依頼データ作成(F5)"_qs, [this] { writeRequest(); }},
        {Qt::Key_F8, u"結果データ読込(F8)"_qs, [this] { readResult(); }},
        {Qt::Key_F9, u"振替不能一覧(F9)"_qs, [this] { printFailures(); }},
        {Qt::Key_Escape, u"メニューに戻る(Esc)"_qs, [this] { close(); }},
    });
    const std::vector<QPushButton *> buttons = m_keys.makeButtons(this);
    // Four buttons, 1980 twips apart, each 1900 wide, on the row at 2760.
    for (size_t i = 0; i < Command.size(); ++i) {
        QPushButton *b = Command[i] = buttons[i];
        b->setObjectName(u"Command%1"_qs.arg(i));
        b->setAutoDefault(false);
        // The buttons never take focus, so keys keep arriving through the boxes' event filter.
        b->setFocusPolicy(Qt::NoFocus);
        placeTwips(b, 360 + static_cast<int>(i) * 1980, 2760, 1900, 450);
    }
    // F9 stays disabled until a result file has been booked with at least one failure (see
    // readResult).
    Command[2]->setEnabled(false);

    message = placeLabel(this, FieldGuide, 360, 3300, 7800);
    list = new QPlainTextEdit(this);
    list->setObjectName(u"list"_qs);
    list->setReadOnly(true);
    list->setFocusPolicy(Qt::NoFocus);
    placeTwips(list, 360, 3720, 7800, 2400);

    placeTwips(this, 0, 0, 8520, 6480);
    setFixedSize(size());
    // The operator starts in the month box.
    moveTo(MonthField);
}

// Selecting the whole text lets new typing replace the old value.
void RondoFuri_frm::moveTo(int field)
{
    ebox[static_cast<size_t>(field)]->setFocus();
    SelectAllText(ebox[static_cast<size_t>(field)]);
}

// The alert comes first; then the same text stays in `message` after the alert closes, and the
// cursor lands on the field to correct.
void RondoFuri_frm::complain(const QString &text, int field)
{
    ShowAlert(text, m_services.context().settings, this);
    message->setText(text);
    moveTo(field);
}

// NumToInt parses the box text. Callers do the range checks (CheckDebitRequest,
// CheckRequestMonth).
int RondoFuri_frm::month() const
{
    return NumToInt(ebox[MonthField]->text());
}

// The entries are checked before the file path, so a wrong month or date is reported before a
// missing file name.
bool RondoFuri_frm::writeRequest()
{
    Context &ctx = m_services.context();
    const QString date = ebox[DateField]->text().trimmed();
    DebitRequestInput input;
    input.month = month();
    input.closingDay = NumToInt(ebox[ClosingDayField]->text());
    // The date is split only when it is exactly four characters after trimming. For example "0627"
    // gives debitMonth 6 and debitDay 27. Any other length passes 0 and 0 on to the check.
    input.debitMonth = date.size() == 4 ? date.left(2).toInt() : 0;
    input.debitDay = date.size() == 4 ? date.mid(2).toInt() : 0;
    if (const std::optional<RequestProblem> problem = CheckDebitRequest(ctx, input)) {
        // A problem on the closing day or debit date sends the cursor there. Any other field goes
        // to the month.
        const int field = problem->field == RequestProblem::ClosingDay ? ClosingDayField
                          : problem->field == RequestProblem::DebitDate ? DateField
                                                                         : MonthField;
        complain(problem->message, field);
        return false;
    }
    const QString path = ebox[FileField]->text().trimmed();
    if (path.isEmpty()) {
        complain(u"依頼データを書くファイルの名前を入れて下さい。"_qs, FileField);
        return false;
    }
    try {
        // The wait cursor covers only MakeDebitRequest and is restored before any early return
        // below.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const DebitRequestFile file = MakeDebitRequest(ctx, input);
        QApplication::restoreOverrideCursor();
        QStringList lines;
        for (const DebitLeftOut &left : file.leftOut)
            lines << left.message();
        // With no customer to debit, nothing is written. Only the left-out customers are listed,
        // and the operator is sent back to the month.
        if (file.count == 0) {
            list->setPlainText(lines.join(u'\n'));
            complain(u"振替する得意先がありません。依頼データは作っていません。"_qs, MonthField);
            return false;
        }
        // A StoreError raised while making or writing the file ends in the catch below.
        WritePrivateFile(path, file.bytes);
        const QString done = u"依頼データを作成しました。%1件 %2"_qs.arg(file.count).arg(yen(file.total));
        // The list reads top to bottom: the done line, then this heading only when some customers
        // were left out, then one line for each of them.
        if (!lines.isEmpty())
            lines.prepend(u"口座の登録が足りないため依頼しなかった得意先:"_qs);
        lines.prepend(done);
        list->setPlainText(lines.join(u'\n'));
        message->setText(done);
        return true;
    } catch (const StoreError &e) {
        QApplication::restoreOverrideCursor();
        complain(u"依頼データを作れませんでした。\n"_qs + e.description(), FileField);
        return false;
    }
}

// Only the month is checked here. The closing day and debit date boxes are not read for booking.
bool RondoFuri_frm::readResult()
{
    Context &ctx = m_services.context();
    const int m = month();
    if (std::optional<RequestProblem> problem = CheckRequestMonth(m)) {
        complain(problem->message, MonthField);
        return false;
    }
    const QString path = ebox[FileField]->text().trimmed();
    QFile in(path);
    // An empty path and a file that cannot be opened get the same message and send the cursor to
    // the file box.
    if (path.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        complain(u"結果データのファイルを読めません。ファイルの名前を確かめて下さい。"_qs, FileField);
        return false;
    }
    const QByteArray bytes = in.readAll();
    try {
        const DebitBooking b = BookDebitResults(ctx, bytes, m);
        // A refused file books nothing. Its message is appended after a line break, and the cursor
        // goes to the file box.
        if (b.refusal) {
            complain(u"結果データを受け付けられません。何も入金していません。\n"_qs + b.refusal->message(), FileField);
            return false;
        }
        // With month 6, 10 booked, 2 already booked and 1 failure, this reads "6月度の入金を 10件 …
        // 計上しました。計上済み 2件、振替不能 1件。".
        const QString done = u"%1月度の入金を %2件 %3 計上しました。計上済み %4件、振替不能 %5件。"_qs.arg(m)
                                 .arg(b.booked)
                                 .arg(yen(b.bookedTotal))
                                 .arg(b.alreadyBooked)
                                 .arg(b.failures.size());
        QStringList lines{done};
        for (const DebitFailure &f : b.failures)
            lines << f.message();
        list->setPlainText(lines.join(u'\n'));
        message->setText(done);
        // These are set only on success. A refused or failed read leaves the failures of the
        // previous successful read, and F9 still prints those.
        m_failures = b.failures;
        m_failuresMonth = m;
        // A successful read with no failures disables F9 again.
        Command[2]->setEnabled(!m_failures.empty());
        return true;
    } catch (const std::invalid_argument &e) {
        complain(QString::fromStdString(e.what()), MonthField);
    } catch (const StoreError &e) {
        complain(u"入金できませんでした。何も入金していません。\n"_qs + e.description(), FileField);
    }
    return false;
}

void RondoFuri_frm::printFailures()
{
    // Guards the handler itself, whatever route it is reached by.
    if (m_failures.empty()) {
        QApplication::beep();
        return;
    }
    Context &ctx = m_services.context();
    try {
        // The Excel check box chooses the kind of output. The result of the run is kept in
        // lastPrinted.
        lastPrinted = PrintListToOutput(ctx.settings, this, u"口座振替不能一覧"_qs, prompts, [&](const ListOutput &out) {
            return PrintDebitFailureList(ctx, m_failuresMonth, m_failures, out);
        }, ExcelChoice->isChecked());
    } catch (const StoreError &e) {
        // Cleared so lastPrinted never shows an earlier run after a failed one.
        lastPrinted = {};
        ShowAlert(u"印刷できませんでした。\n"_qs + e.description(), ctx.settings, this);
    }
}

bool RondoFuri_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // OperatorKey maps the raw key and modifiers before the switch compares them.
    const int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    for (int i = 0; i < 4; ++i) {
        if (watched != ebox[static_cast<size_t>(i)])
            continue;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            // Return or Down from the file box wraps to the month box.
            moveTo(i < FileField ? i + 1 : MonthField);
            message->setText(FieldGuide);
            return true;
        case Qt::Key_Up:
            // Up in the month box is consumed without moving.
            if (i > MonthField)
                moveTo(i - 1);
            return true;
        default:
            // Other keys go to m_keys; its answer decides whether the box still sees the key.
            return m_keys.takes(key, watched);
        }
    }
    return QWidget::eventFilter(watched, event);
}
