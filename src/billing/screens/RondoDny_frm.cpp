/*
 * Runs the automatic payment window: it lays out the year, month, closing day, customer and
 * confirm fields, proposes the opening month, checks and names the customer on entry, and on
 * Return in the confirm field builds a PaymentRequest, books it through ::RunPayments and reports
 * the outcome. The constructor sets every widget before setDefaults writes to them.
 * confirmCustomer and lookupCustomer only fill the customer field, its name label and the closing
 * day. RunPayments (reached through runBatch) checks the fields, runs with the progress bar and
 * name label as live feedback, then shows the run's end and closes the window. The bar, the name
 * label and the message line are shared by all these steps.
 */
#include "billing/screens/RondoDny_frm.h"

#include "billing/AutomaticPayment.h"
#include "billing/screens/FieldNumbers.h"
#include "billing/SlipGeneration.h"
#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LongRun.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

namespace {

// Shown in the name label when the customer code is 0.
const QString AllCustomers = u"すべて"_qs;
const QString ConfirmGuide = u"リターンキーで入金処理を実行します。↑で前に戻る。"_qs;
const QString RunFailed = u"入金処理ができませんでした。データは元のままです。"_qs;

} // namespace

RondoDny_frm::RondoDny_frm(ScreenServices &services, QWidget *parent)
    : BatchRequestWindow(services, ConfirmGuide, parent)
{
    setObjectName(u"RondoDny_frm"_qs);
    setWindowTitle(u"自動入金"_qs);
    placeTwips(this, 0, 0, 5700, 3000);
    // Takes the size placeTwips just gave the window, so it cannot be resized.
    setFixedSize(size());

    // Captions above their fields: [平成][22] 年  [ 6] 月度  [20] 日締
    EraName = placeLabel(this, QString(), 0, 645, 400, Qt::AlignRight | Qt::AlignVCenter);
    placeLabel(this, u"年"_qs, 420, 300, 600);
    ebox[YearField] = placeNumberBox(this, u"ebox0"_qs, 4, 420, 630, 660);
    placeLabel(this, u"月度"_qs, 1500, 300, 600);
    ebox[MonthField] = placeNumberBox(this, u"ebox1"_qs, 2, 1500, 630, 480);
    placeLabel(this, u"日締"_qs, 2250, 300, 600);
    ebox[ClosingDayField] = placeNumberBox(this, u"ebox2"_qs, 2, 2250, 630, 480);

    placeLabel(this, u"ｺｰﾄﾞ"_qs, 420, 960, 660);
    ebox[CustomerField] = placeNumberBox(this, u"ebox3"_qs, 9, 420, 1275, 660);
    placeLabel(this, u"得意先名"_qs, 1140, 960, 900);
    Lbl[0] = new QLabel(this);
    Lbl[0]->setObjectName(u"Lbl0"_qs);
    Lbl[0]->setFrameShape(QFrame::Panel);
    Lbl[0]->setFrameShadow(QFrame::Sunken);
    placeTwips(Lbl[0], 1140, 1275, 4110, 330);

    placeLabel(this, u"確認"_qs, 2880, 1650, 540, Qt::AlignRight | Qt::AlignVCenter);
    RecField = new QLineEdit(this);
    RecField->setObjectName(u"RecField"_qs);
    RecField->setMaxLength(1);
    placeTwips(RecField, 3510, 1635, 630, 330);

    Bar = new QProgressBar(this);
    Bar->setObjectName(u"Bar"_qs);
    Bar->setTextVisible(false);
    // A placeholder range of 0..1 until the run's progress callback reports the real total.
    Bar->setRange(0, 1);
    Bar->setValue(0);
    placeTwips(Bar, 450, 2055, 4800, 240);

    message = new QLabel(this);
    message->setObjectName(u"message"_qs);
    placeTwips(message, 420, 2400, 5100, 300);

    takeFieldKeys();

    // Called last because it writes to EraName, every ebox, Lbl[0], RecField and Bar, which must
    // all exist by then.
    setDefaults(QDate::currentDate());
}

void RondoDny_frm::setDefaults(const QDate &today)
{
    const OperatingSettings &settings = m_services.context().settings;
    // The payment window proposes the month as the slip generation does.
    const GenerationDefaults d = DefaultGenerationMonth(today, settings);
    EraName->setText(d.eraName);
    ebox[YearField]->setText(TrimStr(d.yearField));
    ebox[MonthField]->setText(TrimStr(d.month));
    ebox[ClosingDayField]->clear();
    ebox[CustomerField]->clear();
    Lbl[0]->clear();
    RecField->clear();
    Bar->setValue(0);
    moveTo(YearField);
}

void RondoDny_frm::confirmCustomer()
{
    QLineEdit *box = ebox[CustomerField];
    // A blank field reads as 0 (all customers) and text that is not a whole number reads as -1,
    // which CheckPaymentCustomer refuses: "" gives 0, "12" gives 12, "abc" gives -1.
    const int code = IsBlank(box->text()) ? 0 : WholeNumberOf(box->text()).value_or(-1);
    if (const std::optional<RequestProblem> problem = CheckPaymentCustomer(code)) {
        Lbl[0]->clear();
        complain(problem->message, CustomerField);
        return;
    }
    if (code == 0) {
        // Writes the normalised 0 back, so a blank entry shows as "0".
        box->setText(u"0"_qs);
        Lbl[0]->setText(AllCustomers);
        moveTo(ConfirmField);
        return;
    }
    Database &db = m_services.db();
    box->setText(TrimStr(code));
    const QString name = CodeLookups::CodeName(db, u"Tor"_qs, code);
    Lbl[0]->setText(name.trimmed());
    // Compares the untrimmed lookup result with NoMatch, while the label above shows the trimmed
    // text.
    if (name == CodeLookups::NoMatch) {
        // Nothing to book for a code that is not there: the cursor stays for another code.
        QApplication::beep();
        moveTo(CustomerField);
        message->setText(u"得意先コード %1 は登録されていません。"_qs.arg(code));
        return;
    }
    // The customer's own closing day replaces whatever was typed in the closing day field.
    ebox[ClosingDayField]->setText(TrimStr(CodeLookups::CustomerClosingDay(db, code)));
    moveTo(ConfirmField);
}

void RondoDny_frm::lookupCustomer()
{
    const QString customerClass = TrimStr(m_services.context().settings.CustomerClass);
    if (const std::optional<QString> code = m_services.lookup(u"Tor"_qs, customerClass)) {
        ebox[CustomerField]->setText(*code);
        confirmCustomer(); // a chosen code is handled as Return
        return;
    }
    // A cancelled list leaves the field as it was and puts the cursor back in it.
    moveTo(CustomerField);
}

std::optional<PaymentRequest> RondoDny_frm::requestOrComplain()
{
    // What cannot be read as a number is read as a value the check refuses for its field.
    PaymentRequest request;
    request.yearField = WholeNumberOf(ebox[YearField]->text()).value_or(0);
    request.month = WholeNumberOf(ebox[MonthField]->text()).value_or(0);
    // Unreadable text becomes -1, not 0, because 0 means every closing day and would widen the
    // run.
    request.closingDay = WholeNumberOf(ebox[ClosingDayField]->text()).value_or(-1);
    const QString codeText = ebox[CustomerField]->text();
    // Read the same way as in confirmCustomer: blank is 0, text that is not a number is -1.
    request.customer = IsBlank(codeText) ? 0 : WholeNumberOf(codeText).value_or(-1);
    const std::optional<RequestProblem> problem = CheckPaymentRequest(m_services.context(), request);
    if (!problem)
        return request;
    // The office has nothing to mend on this window: it is told at the confirm field.
    complain(problem->message, fieldOf(problem->field, ConfirmField));
    return std::nullopt;
}

bool RondoDny_frm::RunPayments()
{
    // A second Return while a run is working does nothing.
    if (isRunning())
        return false;
    Context &ctx = m_services.context();
    std::optional<PaymentRequest> request;
    // The checks can read the store, so a StoreError is shown here before anything is booked.
    try {
        request = requestOrComplain();
    } catch (const StoreError &e) {
        complain(RunFailed + u'\n' + e.description(), ConfirmField);
        return false;
    }
    if (!request)
        return false;

    PaymentResult result;
    try {
        // Running lives only in this try block, so it ends when the run returns or throws.
        Running running(*this);
        LongRun run;
        message->setText(u"入金処理を実行しています。"_qs);
        message->repaint();
        PaymentProgress progress;
        progress.customer = [&](int, const QString &name) {
            Lbl[0]->setText(name);
            run.repaint();
        };
        progress.progress = [&](int done, int total) {
            // The range is never empty: with total 0 it becomes 0..1 and done is clamped into it,
            // so done 5 with total 3 shows 3 of 3.
            Bar->setRange(0, std::max(total, 1));
            Bar->setValue(std::clamp(done, 0, std::max(total, 1)));
            run.repaint();
        };
        result = ::RunPayments(ctx, *request, progress);
    } catch (const StoreError &e) {
        Bar->setValue(0);
        complain(RunFailed + u'\n' + e.description(), ConfirmField);
        return false;
    } catch (const std::exception &e) {
        Bar->setValue(0);
        complain(RunFailed + u'\n' + QString::fromStdString(e.what()), ConfirmField);
        return false;
    }

    // Checked before the count, so an unknown single customer is reported at the customer field
    // rather than as an empty selection.
    if (!result.customerFound) {
        Bar->setValue(0);
        complain(u"得意先コード %1 は登録されていません。"_qs.arg(request->customer), CustomerField);
        return false;
    }
    if (result.customersSelected == 0) {
        Bar->setValue(0);
        // A closing day of 0 selects every closing day, so the message names none.
        complain(request->closingDay == 0 ? u"得意先がありません。"_qs
                                          : u"締日 %1 日の得意先はありません。"_qs.arg(request->closingDay),
                 ClosingDayField);
        return false;
    }
    // Customers skipped for a payment already booked, or with nothing billed, are paid as they
    // should be: the run did all it was asked. A customer left unpaid for a reason the office
    // must look at (paid more than billed, another closing day, a later month already paid) is
    // named in the text, under the warning icon.
    ShowRunEnd(resultText(*request, result), result.notes.empty() ? RunEnd::Done : RunEnd::LeftOut, ctx.settings,
               this);
    // Closes only after ShowRunEnd, so the report is shown before the window goes.
    close();
    return true;
}

QString RondoDny_frm::resultText(const PaymentRequest &request, const PaymentResult &result) const
{
    QStringList lines;
    lines << u"入金処理が終了しました。"_qs;
    lines << u"%1月度 入金 %2 件 合計 %3 円"_qs.arg(request.month)
                 .arg(result.slips())
                 .arg(FormatPicture(result.total, u"#,###,###,##0"_qs));
    if (result.toppedUp > 0)
        lines << u"うち一部入金済みだった得意先の残額の入金 %1 件"_qs.arg(result.toppedUp);
    if (result.alreadyPaid > 0)
        lines << u"入金済みの得意先 %1 件は入金していません。"_qs.arg(result.alreadyPaid);
    if (result.nothingToPay > 0)
        lines << u"請求額のない得意先 %1 件"_qs.arg(result.nothingToPay);
    // The customers to look at, the first few by name: the window stays readable.
    constexpr size_t shownNotes = 10;
    // At most ten notes are named; with 13 notes, ten are listed and the line below adds "ほか 3 件".
    for (size_t i = 0; i < result.notes.size() && i < shownNotes; ++i)
        lines << result.notes[i].message();
    if (result.notes.size() > shownNotes)
        lines << u"ほか %1 件"_qs.arg(result.notes.size() - shownNotes);
    return lines.join(u'\n');
}

