#include "billing/screens/RondoDur_frm.h"

#include "billing/screens/FieldNumbers.h"
#include "billing/SlipGeneration.h"
#include "framework/Calendar.h"
#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Era.h"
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
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

namespace {

const QString AllCustomers = u"すべて"_qs;
const QString ConfirmGuide = u"リターンキーで伝票を作成します。↑で前に戻る。"_qs;
const QString RunFailed = u"伝票を作成できませんでした。データは元のままです。"_qs;
// The customers named one a line in the run's report; the rest are counted (rondo-batch
// generate lists them all).
constexpr size_t NamedCustomersShown = 10;

// The office's missing slip counter is told at the closing day, the last entry before the customer.
constexpr RondoDur_frm::Field OfficeField = RondoDur_frm::ClosingDayField;

// A number field as the checks read it: what is not a whole number reads as 0, outside every
// range of the month, the closing day and the year.
int numberIn(const QLineEdit *box)
{
    return WholeNumberOf(box->text()).value_or(0);
}

// The customer field: blank is 0 (all customers), what is not a whole number is -1, which the
// check refuses as not a number.
int customerIn(const QLineEdit *box)
{
    return IsBlank(box->text()) ? 0 : WholeNumberOf(box->text()).value_or(-1);
}

} // namespace

RondoDur_frm::RondoDur_frm(ScreenServices &services, QWidget *parent)
    : BatchRequestWindow(services, ConfirmGuide, parent)
{
    setObjectName(u"RondoDur_frm"_qs);
    setWindowTitle(u"伝票作成"_qs);
    placeTwips(this, 0, 0, 6840, 3720);
    setFixedSize(size());

    // One line for the month: [平成] [22] 年 [ 6] 月度 [20] 日締
    constexpr int monthTop = 420;
    EraName = placeLabel(this, QString(), 360, monthTop + 15, 660);
    EraName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ebox[YearField] = placeNumberBox(this, u"ebox0"_qs, 4, 1080, monthTop, 660);
    placeLabel(this, u"年"_qs, 1800, monthTop + 15, 300);
    ebox[MonthField] = placeNumberBox(this, u"ebox1"_qs, 2, 2160, monthTop, 480);
    placeLabel(this, u"月度"_qs, 2700, monthTop + 15, 600);
    ebox[ClosingDayField] = placeNumberBox(this, u"ebox2"_qs, 2, 3420, monthTop, 480);
    placeLabel(this, u"日締"_qs, 3960, monthTop + 15, 600);

    // The customer: ｺｰﾄﾞ [    0] 得意先名 [すべて        ]
    constexpr int customerTop = 1080;
    placeLabel(this, u"ｺｰﾄﾞ"_qs, 360, customerTop + 15, 660)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ebox[CustomerField] = placeNumberBox(this, u"ebox3"_qs, 9, 1080, customerTop, 1080);
    placeLabel(this, u"得意先名"_qs, 2280, customerTop + 15, 840);
    CustomerName = new QLabel(this);
    CustomerName->setObjectName(u"CustomerName"_qs);
    CustomerName->setFrameShape(QFrame::Panel);
    CustomerName->setFrameShadow(QFrame::Sunken);
    placeTwips(CustomerName, 3180, customerTop, 3300, 330);

    constexpr int confirmTop = 1740;
    placeLabel(this, u"確認"_qs, 5340, confirmTop + 15, 540);
    RecField = new QLineEdit(this);
    RecField->setObjectName(u"RecField"_qs);
    RecField->setMaxLength(1);
    placeTwips(RecField, 5940, confirmTop, 540, 330);

    Bar = new QProgressBar(this);
    Bar->setObjectName(u"Bar"_qs);
    Bar->setTextVisible(false);
    Bar->setRange(0, 31);
    Bar->setValue(0);
    placeTwips(Bar, 360, 2400, 6120, 240);

    message = new QLabel(this);
    message->setObjectName(u"message"_qs);
    placeTwips(message, 360, 2940, 6120, 300);

    takeFieldKeys();

    setDefaults(QDate::currentDate());
}

void RondoDur_frm::setDefaults(const QDate &today)
{
    OperatingSettings &settings = m_services.context().settings;
    settings.CustomerClass = 1;
    const GenerationDefaults d = DefaultGenerationMonth(today, settings);
    EraName->setText(d.eraName);
    ebox[YearField]->setText(TrimStr(d.yearField));
    ebox[MonthField]->setText(TrimStr(d.month));
    ebox[ClosingDayField]->clear();
    ebox[CustomerField]->clear();
    CustomerName->clear();
    RecField->clear();
    Bar->setValue(0);
    moveTo(YearField);
}

void RondoDur_frm::checkMonthOnLeaving()
{
    if (const auto problem = CheckGenerationMonth(numberIn(ebox[YearField]), numberIn(ebox[MonthField]),
                                                  m_services.context().settings)) {
        moveTo(fieldOf(problem->field, OfficeField));
        message->setText(problem->message);
        QApplication::beep();
    }
}

void RondoDur_frm::confirmCustomer()
{
    QLineEdit *box = ebox[CustomerField];
    const int code = customerIn(box);
    Database &db = m_services.db();
    if (const auto problem = CheckGenerationCustomer(db, code)) {
        CustomerName->clear();
        complain(problem->message, CustomerField);
        return;
    }
    box->setText(TrimStr(code));
    if (code == 0) {
        CustomerName->setText(AllCustomers);
        moveTo(ConfirmField);
        return;
    }
    CustomerName->setText(CodeLookups::CodeName(db, u"Tor"_qs, code).trimmed());
    ebox[ClosingDayField]->setText(TrimStr(CodeLookups::CustomerClosingDay(db, code)));
    moveTo(ConfirmField);
}

void RondoDur_frm::lookupCustomer()
{
    // The customer list of the customer class; the name and the closing day follow on Return.
    if (const std::optional<QString> code = m_services.lookup(u"Tor"_qs, TrimStr(m_services.context().settings.CustomerClass)))
        ebox[CustomerField]->setText(*code);
    moveTo(CustomerField);
}

std::optional<GenerationRequest> RondoDur_frm::requestOrComplain()
{
    Context &ctx = m_services.context();
    GenerationRequest request;
    request.month = numberIn(ebox[MonthField]);
    request.closingDay = numberIn(ebox[ClosingDayField]);
    request.customer = customerIn(ebox[CustomerField]);
    std::optional<RequestProblem> problem = CheckGenerationMonth(numberIn(ebox[YearField]), request.month, ctx.settings);
    if (!problem)
        problem = CheckGenerationRequest(ctx, request);
    if (problem) {
        complain(problem->message, fieldOf(problem->field, OfficeField));
        return std::nullopt;
    }
    return request;
}

bool RondoDur_frm::GenerateSlips()
{
    if (isRunning())
        return false;
    Context &ctx = m_services.context();
    ctx.settings.CustomerClass = 1;
    std::optional<GenerationRequest> request;
    try {
        request = requestOrComplain();
    } catch (const StoreError &e) {
        complain(RunFailed + u'\n' + e.description(), ConfirmField);
        return false;
    }
    if (!request)
        return false;

    // The run shows the customer in work in the customer field; put the entry back when the
    // run did not end, so that a second Return does not run for that one customer.
    const QString typedCustomer = ebox[CustomerField]->text();
    const QString typedName = CustomerName->text();
    GenerationResult result;
    std::optional<QString> failure; // set when the run failed: the reason to show, or ""
    try {
        Running running(*this);
        LongRun run;
        message->setText(u"伝票を作成しています。"_qs);
        GenerationProgress progress;
        progress.customer = [&](int code, const QString &name) {
            ebox[CustomerField]->setText(TrimStr(code));
            CustomerName->setText(name.trimmed());
            ebox[CustomerField]->repaint();
            CustomerName->repaint();
            run.repaint();
        };
        progress.progress = [&](int done, int total) {
            Bar->setRange(0, std::max(total, 1));
            Bar->setValue(std::clamp(done, 0, std::max(total, 1)));
            run.repaint();
        };
        progress.ledger.message = [&](const QString &text) {
            message->setText(text);
            message->repaint();
            run.repaintNow();
        };
        progress.ledger.progress = [&](int done, int total) {
            Bar->setRange(0, std::max(total, 1));
            Bar->setValue(std::clamp(done, 0, std::max(total, 1)));
            run.repaint();
        };
        result = ::GenerateSlips(ctx, *request, progress);
    } catch (const StoreError &e) {
        failure = e.description();
    } catch (const std::invalid_argument &e) {
        failure = QString::fromStdString(e.what()); // the run's own check: the operator's message
    } catch (const std::exception &) {
        failure = QString();
    }
    if (failure) {
        // One transaction: nothing of the run was kept.
        ebox[CustomerField]->setText(typedCustomer);
        CustomerName->setText(typedName);
        Bar->setValue(0);
        complain(failure->isEmpty() ? RunFailed : RunFailed + u'\n' + *failure, ConfirmField);
        return false;
    }

    if (!result.ledgerRunDone) {
        // Nobody of the customer class has this closing day: nothing ran, the window stays for another try.
        ebox[CustomerField]->setText(typedCustomer);
        CustomerName->setText(typedName);
        Bar->setValue(0);
        complain(u"締日 %1 日の得意先はありません。"_qs.arg(request->closingDay), ClosingDayField);
        return false;
    }
    message->setText(u"伝票作成が終了しました。"_qs);
    ShowRunEnd(resultText(*request, result), somethingLeftOut(result) ? RunEnd::LeftOut : RunEnd::Done, ctx.settings,
               this);
    m_closing = true;
    close();
    return true;
}

QString RondoDur_frm::dateText(const QDate &date) const
{
    const OperatingSettings &settings = m_services.context().settings;
    if (settings.EraDisplay == 1)
        return EraOfDate(date).letter + u"%1.%2.%3"_qs.arg(YearOfDate(date, settings))
                                             .arg(date.month(), 2, 10, QLatin1Char('0'))
                                             .arg(date.day(), 2, 10, QLatin1Char('0'));
    return date.toString(u"yyyy/MM/dd"_qs);
}

QString RondoDur_frm::resultText(const GenerationRequest &request, const GenerationResult &result) const
{
    QStringList lines;
    lines << (result.slips > 0 ? u"伝票作成が終了しました。"_qs : u"作成した伝票はありません。"_qs);
    lines << u"%1月度 %2～%3"_qs.arg(request.month).arg(dateText(result.periodStart), dateText(result.periodEnd));
    if (result.slips > 0)
        lines << u"得意先 %1 件に伝票 %2 枚、明細 %3 行を作成しました。"_qs.arg(result.customersGenerated)
                     .arg(result.slips)
                     .arg(result.lines);
    if (!result.customersWithoutSlips.empty()) {
        // Named, so the office can look at their contracts (period, stops, pattern).
        const auto &without = result.customersWithoutSlips;
        lines << u"契約から伝票のできなかった得意先 %1 件（契約期間・留守止め・配達パターンを確かめて下さい）:"_qs.arg(
            without.size());
        const size_t shown = std::min<size_t>(without.size(), NamedCustomersShown);
        for (size_t i = 0; i < shown; ++i)
            lines << u"　%1 %2"_qs.arg(without[i].code).arg(without[i].name);
        if (without.size() > shown)
            lines << u"　ほか %1 件"_qs.arg(without.size() - shown);
    }
    if (result.customersPassedOver > 0)
        lines << u"既に伝票があるか契約のない得意先 %1 件は作成していません。"_qs.arg(result.customersPassedOver);
    if (result.stoppedDays > 0)
        lines << u"留守止めで配達を外した日 %1 日"_qs.arg(result.stoppedDays);
    if (result.linesWithoutProduct > 0)
        lines << u"商品マスターにない商品の契約明細 %1 件は作成していません。"_qs.arg(result.linesWithoutProduct);
    if (result.unpricedLines > 0)
        lines << u"単価の決まらない明細 %1 行を0円で作成しました。"_qs.arg(result.unpricedLines);
    return lines.join(u'\n');
}

bool RondoDur_frm::somethingLeftOut(const GenerationResult &result)
{
    return result.linesWithoutProduct > 0 || result.unpricedLines > 0;
}

bool RondoDur_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == ebox[MonthField]) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a move inside the window counts as leaving the field, not another window
        // (an alert, the lookup list) coming up.
        if (!isRunning() && !m_closing && isVisible() && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason)
            checkMonthOnLeaving();
    }
    return BatchRequestWindow::eventFilter(watched, event);
}

