/*
 * Shows and edits one customer's billing ledger: a code field, thirteen month lines of four
 * editable figures, computed total labels, and the payment-slip and opening-balance columns, with
 * every key routed through eventFilter. Return in the code field, or a choice from the list, goes
 * through ShowLedger, which reads the store and fills the lines. m_customer then stays nonzero
 * until ClearLedgerScreen, and every write refuses to run without it. Field moves follow
 * m_rowKeys, the screen order of month keys, while the widget arrays stay indexed by key. Writes
 * check figures with amountIn, call the store and report a StoreError through failed.
 */
#include "billing/screens/Daityo_frm.h"

#include "billing/screens/FieldNumbers.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

const QString AmountPicture = u"###,###,##0"_qs;
const QString FieldGuide = u"リターンで次の項目へ｡F2 残再計算  F10 保存  F1 クリア  Esc 戻る"_qs;
const QString CodeGuide = u"得意先コードを入れてリターン｡F6で一覧｡"_qs;
const QString TooLarge = u"金額が大きすぎます。-99,999,999 から 999,999,999 までで入れて下さい。"_qs;

// Top of each screen row, from row 0 down; indexed by row, not by month key.
constexpr int LineTops[13] = {1710, 2027, 2344, 2661, 2978, 3295, 3612, 3929, 4246, 4563, 4880, 5197, 5520};
// Shared width of the figure columns; the headings use it too, except the narrow month column.
constexpr int ColumnWidth = 1035;
constexpr int MonthX = 255;
constexpr int ZenkaigakuX = 780;
constexpr int GakuX = 1853;
constexpr int ZeigakuX = 2926;
constexpr int UrikeiX = 3999;
constexpr int NTotalX = 5072;
constexpr int SeikyuX = 6145;
constexpr int NyukinX = 7218;
constexpr int SyokiX = 8295;

// Read-only sunken panel for a computed total, right-aligned and the same size as the figure boxes
// beside it.
QLabel *figureLabel(QWidget *parent, const QString &name, int left, int top)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setFont(QFont(QStringLiteral("ＭＳ 明朝")));
    placeTwips(label, left, top, ColumnWidth, 300);
    return label;
}

// Editable figure field sized like figureLabel, so labels and boxes line up across a row.
QLineEdit *figureBox(QWidget *parent, const QString &name, int left, int top)
{
    QLineEdit *box = placeNumberBox(parent, name, 14, left, top, ColumnWidth);
    placeTwips(box, left, top, ColumnWidth, 300);
    return box;
}

} // namespace

Daityo_frm::Daityo_frm(ScreenServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"Daityo_frm"_qs);
    setWindowTitle(u"請求台帳"_qs);
    placeTwips(this, 0, 0, 9600, 7020);
    // Fixes the window at the size placeTwips has just set.
    setFixedSize(size());

    placeLabel(this, u"ｺｰﾄﾞ"_qs, 1200, 855, 780, Qt::AlignRight | Qt::AlignVCenter);
    ebox[0] = placeNumberBox(this, u"ebox0"_qs, 9, 2070, 840, 1200);
    placeLabel(this, u"戸配先名"_qs, 3600, 855, 1110, Qt::AlignRight | Qt::AlignVCenter);
    sNamae = new QLabel(this);
    sNamae->setObjectName(u"sNamae"_qs);
    sNamae->setFrameShape(QFrame::Panel);
    sNamae->setFrameShadow(QFrame::Sunken);
    placeTwips(sNamae, 4800, 840, 4530, 330);

    const struct
    {
        int x;
        const char16_t *caption;
    } headings[] = {{MonthX, u"月度"},       {ZenkaigakuX, u"前月残高"}, {GakuX, u"当月売上"},
                    {ZeigakuX, u"消費税"},   {UrikeiX, u"売上合計"},     {NTotalX, u"当月入金"},
                    {SeikyuX, u"請求金額"}, {NyukinX, u"入金累計"},     {SyokiX, u"初期値"}};
    for (const auto &h : headings)
        placeLabel(this, QString::fromUtf16(h.caption), h.x, 1380, h.x == MonthX ? 500 : ColumnWidth,
                   Qt::AlignCenter);

    // The lines in the order of the fiscal year: month 0, then the fiscal months in calendar
    // order (with an April start: 4 .. 12, 1, 2, 3).
    m_rowKeys[0] = 0;
    // Rows come from chaining NextMonthKey over the settings; every widget array below is indexed
    // by the key k, and only LineTops by row.
    for (int row = 1; row <= 12; ++row)
        m_rowKeys[row] = NextMonthKey(m_rowKeys[row - 1], services.context().settings);
    for (int row = 0; row <= 12; ++row) {
        const int k = m_rowKeys[row];
        const int top = LineTops[row];
        lMonth[k] = placeLabel(this, QString(), MonthX, top, 450, Qt::AlignRight | Qt::AlignVCenter);
        lMonth[k]->setObjectName(u"lMonth%1"_qs.arg(k));
        // Field numbers derive from k: for k = 2 the four figures are ebox 9, 10, 11 and 12.
        ebox[ZenkaigakuField(k)] = figureBox(this, u"ebox%1"_qs.arg(ZenkaigakuField(k)), ZenkaigakuX, top);
        ebox[GakuField(k)] = figureBox(this, u"ebox%1"_qs.arg(GakuField(k)), GakuX, top);
        ebox[ZeigakuField(k)] = figureBox(this, u"ebox%1"_qs.arg(ZeigakuField(k)), ZeigakuX, top);
        lUrikei[k] = figureLabel(this, u"lUrikei%1"_qs.arg(k), UrikeiX, top);
        ebox[NTotalField(k)] = figureBox(this, u"ebox%1"_qs.arg(NTotalField(k)), NTotalX, top);
        lSeikyu[k] = figureLabel(this, u"lSeikyu%1"_qs.arg(k), SeikyuX, top);
        fNyukin[k] = figureBox(this, u"fNyukin%1"_qs.arg(k), NyukinX, top);
        fSyoki[k] = figureBox(this, u"fSyoki%1"_qs.arg(k), SyokiX, top);
    }

    // F6 opens the customer list in the code field only, and has no button.
    m_keys = FunctionKeys({
        {Qt::Key_Escape, u"戻る(Esc)"_qs, [this] { close(); }},
        {Qt::Key_F1, u"クリア(F1)"_qs,
         [this] {
             ClearLedgerScreen();
             moveTo(0);
         }},
        {Qt::Key_F2, u"残再計算(F2)"_qs, [this] { recomputeAndShow(); }},
        {Qt::Key_F10, u"保存(F10)"_qs, [this] { saveAndClear(); }},
        {Qt::Key_F6, QString(), [this] { lookupCustomer(); }, [this](const QObject *f) { return f == ebox[0]; }},
    });
    // The places table pairs each of the first four returned buttons with a Command slot and an x
    // position.
    const std::vector<QPushButton *> buttons = m_keys.makeButtons(this);
    const struct
    {
        int index;
        int x;
    } places[] = {{0, 255}, {1, 1755}, {2, 3255}, {10, 4755}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        QPushButton *button = buttons[i];
        button->setObjectName(u"Command%1"_qs.arg(places[i].index));
        button->setAutoDefault(false);
        // NoFocus keeps a click from taking the cursor out of the figure being edited.
        button->setFocusPolicy(Qt::NoFocus);
        placeTwips(button, places[i].x, 6120, 1410, 450);
        Command[places[i].index] = button;
    }

    placeLabel(this, u"確認"_qs, 8250, 6255, 540, Qt::AlignRight | Qt::AlignVCenter);
    RecField = new QLineEdit(this);
    RecField->setObjectName(u"RecField"_qs);
    RecField->setMaxLength(1);
    placeTwips(RecField, 8850, 6240, 480, 330);

    message = new QLabel(this);
    message->setObjectName(u"message"_qs);
    placeTwips(message, 255, 6660, 9075, 300);

    for (QLineEdit *box : ebox)
        box->installEventFilter(this);
    for (int k = 0; k <= 12; ++k) {
        fNyukin[k]->installEventFilter(this);
        fSyoki[k]->installEventFilter(this);
    }
    RecField->installEventFilter(this);
    // Tab order follows the same walk as Return: nextField from the code field until lastField,
    // then the confirmation field.
    for (int i = 0; i != lastField(); i = nextField(i))
        setTabOrder(ebox[i], ebox[nextField(i)]);
    setTabOrder(ebox[lastField()], RecField);

    // The screen starts empty, with the cursor and guide in the code field.
    ClearLedgerScreen();
    moveTo(0);
}

void Daityo_frm::moveTo(int index)
{
    message->setText(index == 0 ? CodeGuide : FieldGuide);
    SelectAllText(ebox[index]);
}

void Daityo_frm::focusLineStart(int k)
{
    moveTo(ZenkaigakuField(k));
}

// Wraps from the last screen row back to row 0, so leaving the bottom line's side columns lands on
// the first line's brought-forward figure.
void Daityo_frm::focusAfterLine(int k)
{
    const int row = rowOfKey(k);
    focusLineStart(m_rowKeys[row == 12 ? 0 : row + 1]);
}

// Linear search of the thirteen rows; a key not found yields row 0.
int Daityo_frm::rowOfKey(int k) const
{
    for (int row = 0; row <= 12; ++row)
        if (m_rowKeys[row] == k)
            return row;
    return 0;
}

// If row 12 holds key 3, the last field is 4*3+4 = 16.
int Daityo_frm::lastField() const
{
    return NTotalField(m_rowKeys[12]);
}

// Inside a line it steps by one; from a line's receipts it jumps to the next row's first figure
// through m_rowKeys. For example, if row 1 holds key 4, index 4 (the receipts of key 0) leads to
// 17. The last field maps to itself.
int Daityo_frm::nextField(int index) const
{
    if (index == 0)
        return ZenkaigakuField(m_rowKeys[0]);
    const int k = (index - 1) / 4;
    if (index != NTotalField(k))
        return index + 1;
    const int row = rowOfKey(k);
    return row == 12 ? index : ZenkaigakuField(m_rowKeys[row + 1]);
}

// Mirror of nextField: a line's first figure goes back to the receipts of the row above, and row
// 0's first figure goes back to the code field.
int Daityo_frm::previousField(int index) const
{
    if (index == 0)
        return 0;
    const int k = (index - 1) / 4;
    if (index != ZenkaigakuField(k))
        return index - 1;
    const int row = rowOfKey(k);
    return row == 0 ? 0 : NTotalField(m_rowKeys[row - 1]);
}

void Daityo_frm::showAmount(QLineEdit *box, Currency value)
{
    box->setText(FormatRight(value, AmountPicture));
}

void Daityo_frm::showAmount(QLabel *label, Currency value)
{
    label->setText(FormatRight(value, AmountPicture));
}

// Joins the failed action, a note that the data is unchanged, and the store's description on a new
// line.
void Daityo_frm::failed(const QString &what, const QString &detail)
{
    // Each write is one transaction: after a failure the data is as it was.
    ShowAlert(what + u"データは元のままです。"_qs + u'\n' + detail, m_services.context().settings, this);
}

// Gate for every write: with no customer loaded it beeps and points the operator back to the code
// field.
bool Daityo_frm::customerShown()
{
    if (m_customer > 0)
        return true;
    QApplication::beep();
    message->setText(CodeGuide);
    return false;
}

// The key k whose box in that column is the watched widget, or -1 when the widget is not in the
// column.
int Daityo_frm::lineOfWidget(QObject *watched, const std::array<QLineEdit *, 13> &boxes) const
{
    for (int k = 0; k <= 12; ++k)
        if (boxes[k] == watched)
            return k;
    return -1;
}

// Empty text counts as zero. For example, -99,999,999 passes, while -100,000,000 is refused.
std::optional<Currency> Daityo_frm::amountIn(QLineEdit *box)
{
    if (!HasText(box->text()))
        return Currency();
    // The figures must fit the amount picture, a minus sign included, to be shown as they are.
    const std::optional<Currency> value = NumValCurrency(box->text());
    if (value && *value <= Currency::fromYen(999'999'999) && *value >= Currency::fromYen(-99'999'999))
        return value;
    // On refusal the alert, the selected box and the message line all point at the bad figure, so
    // callers just return.
    ShowAlert(TooLarge, m_services.context().settings, this);
    SelectAllText(box);
    message->setText(TooLarge);
    return std::nullopt;
}

// Reads a line's four figures in screen order and stops at the first refused one, which amountIn
// has already reported.
std::optional<LedgerLine> Daityo_frm::lineOf(int k)
{
    LedgerLine line;
    std::optional<Currency> v;
    if (!(v = amountIn(ebox[ZenkaigakuField(k)])))
        return std::nullopt;
    line.Zenkaigaku = *v;
    if (!(v = amountIn(ebox[GakuField(k)])))
        return std::nullopt;
    line.Gaku = *v;
    if (!(v = amountIn(ebox[ZeigakuField(k)])))
        return std::nullopt;
    line.Zeigaku = *v;
    if (!(v = amountIn(ebox[NTotalField(k)])))
        return std::nullopt;
    line.NTotal = *v;
    return line;
}

// Indexed by month key, not row; the first unreadable line aborts the whole read, so nothing
// partial is handed on.
std::optional<LedgerLines> Daityo_frm::allLines()
{
    LedgerLines lines;
    for (int k = 0; k <= 12; ++k) {
        const std::optional<LedgerLine> line = lineOf(k);
        if (!line)
            return std::nullopt;
        lines[k] = *line;
    }
    return lines;
}

// Unlike lineOf, it reads silently with NumValCurrency because it runs on every focus-out; any
// unreadable figure blanks both totals instead of raising an alert.
void Daityo_frm::RecalcLine(int k)
{
    if (k < 0 || k > 12)
        return;
    if (m_customer == 0) {
        // A cleared screen (the cursor leaving a field as it clears): no figures to add up.
        lUrikei[k]->clear();
        lSeikyu[k]->clear();
        return;
    }
    // Only what can be read: a figure too large for money leaves the totals blank.
    LedgerLine line;
    for (auto [field, target] : {std::pair{ZenkaigakuField(k), &line.Zenkaigaku}, std::pair{GakuField(k), &line.Gaku},
                                 std::pair{ZeigakuField(k), &line.Zeigaku}, std::pair{NTotalField(k), &line.NTotal}}) {
        const std::optional<Currency> v = NumValCurrency(ebox[field]->text());
        if (!v) {
            lUrikei[k]->clear();
            lSeikyu[k]->clear();
            return;
        }
        *target = *v;
    }
    const LedgerLineTotals totals = ::RecalcLine(line);
    showAmount(lUrikei[k], totals.Urikei);
    showAmount(lSeikyu[k], totals.Seikyu);
}

void Daityo_frm::ClearLedgerScreen()
{
    // Zeroing m_customer disables every write until ShowLedger finds a customer again.
    m_customer = 0;
    // Resets the baseline that fieldKey compares typed receipts against.
    m_receiptsShown.fill(Currency());
    for (QLineEdit *box : ebox)
        box->clear();
    sNamae->clear();
    for (int k = 0; k <= 12; ++k) {
        lMonth[k]->clear();
        lUrikei[k]->clear();
        lSeikyu[k]->clear();
        fNyukin[k]->clear();
        fSyoki[k]->clear();
    }
    RecField->clear();
}

void Daityo_frm::ShowLedger()
{
    const QString codeText = ebox[0]->text();
    if (!HasText(codeText)) {
        QApplication::beep();
        return;
    }
    const std::optional<int> code = WholeNumberOf(codeText);
    BillingLedgerView view;
    // Only a positive code is read; otherwise view keeps its default state and the customerFound
    // check decides.
    if (code && *code > 0) {
        try {
            view = ReadBillingLedger(m_services.context(), *code);
        } catch (const StoreError &e) {
            ShowAlert(u"台帳を読めませんでした。"_qs + u'\n' + e.description(), m_services.context().settings, this);
            return;
        }
    }
    // An unknown code also wipes any customer shown before, so a later save cannot go to the
    // earlier customer.
    if (!view.customerFound) {
        ClearLedgerScreen();
        QApplication::beep();
        message->setText(u"得意先コード %1 は登録されていません。"_qs.arg(codeText.trimmed()));
        return;
    }
    // Clears before filling so that rows missing from the store show blank, not the previous
    // customer's figures; this also empties ebox[0], hence the code is rewritten below.
    ClearLedgerScreen();
    m_customer = *code;
    ebox[0]->setText(TrimStr(*code));
    sNamae->setText(view.name);
    for (int k = 0; k <= 12; ++k) {
        if (view.rowStored[k]) {
            const LedgerLine &line = view.lines[k];
            showAmount(ebox[ZenkaigakuField(k)], line.Zenkaigaku);
            showAmount(ebox[GakuField(k)], line.Gaku);
            showAmount(ebox[ZeigakuField(k)], line.Zeigaku);
            showAmount(ebox[NTotalField(k)], line.NTotal);
            lMonth[k]->setText(TrimStr(k));
            // Records the stored receipts so that only a changed figure triggers
            // ReplaceMonthPayments.
            m_receiptsShown[k] = line.NTotal;
            // Runs after m_customer is set; before that, RecalcLine would blank the totals.
            RecalcLine(k);
        }
        // Payment sums are shown per key whether or not the line itself is stored.
        if (view.paymentSums[k])
            showAmount(fNyukin[k], *view.paymentSums[k]);
    }
    // The opening balance shows only on its own month's line, and only for a key within 0..12.
    if (view.openingMonth && *view.openingMonth >= 0 && *view.openingMonth <= 12)
        showAmount(fSyoki[*view.openingMonth], view.openingBalance);
    else
        fSyoki[0]->setText(u" "_qs);
}

// Checks run in order: customer, then every figure, then the store call. An invalid_argument from
// write is reported as an unregistered customer.
bool Daityo_frm::writeLines(const QString &failure,
                            const std::function<void(Context &, int, const LedgerLines &)> &write)
{
    if (!customerShown())
        return false;
    const std::optional<LedgerLines> lines = allLines();
    if (!lines)
        return false;
    try {
        write(m_services.context(), m_customer, *lines);
    } catch (const StoreError &e) {
        failed(failure, e.description());
        return false;
    } catch (const std::invalid_argument &) {
        failed(failure, u"得意先が登録されていません。"_qs);
        return false;
    }
    return true;
}

bool Daityo_frm::SaveLedger()
{
    // The save carries the balances through the year, as the recomputation does: a figure
    // changed in one month reaches the months after it and the customer's balance.
    return writeLines(u"保存できませんでした。"_qs, ::RecomputeBalances);
}

void Daityo_frm::saveAndClear()
{
    // Customer and name are taken before saving because ClearLedgerScreen erases both.
    const int customer = m_customer;
    const QString name = sNamae->text();
    if (!SaveLedger())
        return;
    ClearLedgerScreen();
    moveTo(0);
    message->setText(u"得意先 %1 %2 の台帳を保存し、残高を繰り越しました。"_qs.arg(customer).arg(name) + CodeGuide);
}

bool Daityo_frm::RecomputeBalances()
{
    if (!writeLines(u"残高を再計算できませんでした。"_qs, ::RecomputeBalances))
        return false;
    // Rewrites the code field with the loaded customer, since ShowLedger reads the code from that
    // field and the operator may have changed it.
    ebox[0]->setText(TrimStr(m_customer));
    ShowLedger();
    return true;
}

void Daityo_frm::recomputeAndShow()
{
    if (!RecomputeBalances())
        return;
    focusLineStart(0);
    message->setText(u"残高を再計算して保存しました。"_qs + FieldGuide);
}

// Reads the receipts field itself, so a caller taking the amount from elsewhere must write it into
// that field first.
bool Daityo_frm::ReplaceMonthPayments(int k)
{
    if (!customerShown())
        return false;
    const std::optional<Currency> amount = amountIn(ebox[NTotalField(k)]);
    if (!amount)
        return false;
    try {
        ::ReplaceMonthPayments(m_services.context(), m_customer, k, *amount);
    } catch (const StoreError &e) {
        failed(u"入金伝票を書き換えられませんでした。"_qs, e.description());
        return false;
    }
    // Moving the baseline stops the same figure from rewriting the slips again on the next Return.
    m_receiptsShown[k] = *amount;
    // A zero receipts figure leaves the payment-slip column blank.
    if (amount->isZero())
        fNyukin[k]->clear();
    else
        showAmount(fNyukin[k], *amount);
    showAmount(ebox[NTotalField(k)], *amount);
    // The slips are written now; the ledger line itself changes only on save.
    message->setText(u"%1 月度の入金伝票を書き換えました。台帳は保存で変わります。"_qs.arg(k));
    return true;
}

bool Daityo_frm::EnterOpeningBalance(int k)
{
    if (!customerShown())
        return false;
    // Validates the typed balance, then the whole line, before any store call.
    const std::optional<Currency> value = amountIn(fSyoki[k]);
    if (!value)
        return false;
    std::optional<LedgerLine> line = lineOf(k);
    if (!line)
        return false;
    // The store receives the line with the new balance as its brought-forward figure.
    line->Zenkaigaku = *value;
    try {
        ::EnterOpeningBalance(m_services.context(), m_customer, k, *line);
    } catch (const StoreError &e) {
        failed(u"初期値を登録できませんでした。"_qs, e.description());
        return false;
    }
    // One opening balance per customer: it now stands on this line only.
    for (QLineEdit *box : fSyoki)
        box->clear();
    showAmount(fSyoki[k], *value);
    showAmount(ebox[ZenkaigakuField(k)], *value);
    // Marks the line with its month, as ShowLedger does for stored rows.
    lMonth[k]->setText(TrimStr(k));
    RecalcLine(k);
    return true;
}

bool Daityo_frm::DeleteOpeningBalance(int k)
{
    if (!customerShown())
        return false;
    try {
        ::DeleteOpeningBalance(m_services.context(), m_customer);
    } catch (const StoreError &e) {
        failed(u"初期値を削除できませんでした。"_qs, e.description());
        return false;
    }
    for (QLineEdit *box : fSyoki)
        box->clear();
    // The line's brought-forward figure drops to 0 on screen; the other figures stay as typed.
    ebox[ZenkaigakuField(k)]->setText(u"0"_qs);
    RecalcLine(k);
    return true;
}

void Daityo_frm::codeReturn()
{
    // Blank text beeps; text that is not a positive whole number is ignored silently, leaving the
    // cursor in the code field.
    const std::optional<int> code = WholeNumberOf(ebox[0]->text());
    if (!HasText(ebox[0]->text())) {
        QApplication::beep();
        return;
    }
    if (!code || *code <= 0)
        return;
    ShowLedger();
    // m_customer tells whether ShowLedger found the customer.
    if (m_customer > 0)
        focusLineStart(0);
    else
        SelectAllText(ebox[0]);
}

void Daityo_frm::lookupCustomer()
{
    // The lookup is limited to the customer class from the settings; cancelling it returns to the
    // code field with its guide.
    const QString customerClass = TrimStr(m_services.context().settings.CustomerClass);
    if (const std::optional<QString> code = m_services.lookup(u"Tor"_qs, customerClass)) {
        ebox[0]->setText(*code);
        codeReturn(); // a chosen code is handled as Return
        return;
    }
    moveTo(0);
}

void Daityo_frm::fieldKey(int index, int key, bool &handled)
{
    // Assumes the key is handled; only the paths that leave a key to the line edit or the function
    // keys change this.
    handled = true;
    if (index == 0) {
        switch (key) {
        case Qt::Key_Return:
            codeReturn();
            return;
        case Qt::Key_Down:
            focusLineStart(0);
            return;
        case Qt::Key_Up:
            return; // the code field stays
        default:
            // Other keys go to the function-key table with the code field as origin, which is
            // where F6 applies.
            handled = m_keys.takes(key, ebox[index]);
            return;
        }
    }
    // The line key of the field: indices 1..4 give 0, and 49..52 give 12.
    const int k = (index - 1) / 4;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Down:
        // Leaving the receipts field commits a changed receipts figure first; a refused figure or
        // a failed write keeps the cursor there.
        if (index == NTotalField(k)) {
            const std::optional<Currency> receipts = amountIn(ebox[index]);
            if (!receipts)
                return;
            if (*receipts != m_receiptsShown[k] && !ReplaceMonthPayments(k))
                return;
        }
        // Past the last field the cursor goes to 確認, where Return saves.
        if (index == lastField()) {
            message->setText(u"リターンで保存します｡↑で前に戻る｡"_qs);
            RecField->setFocus();
            RecField->selectAll();
        } else {
            moveTo(nextField(index));
        }
        return;
    case Qt::Key_Up:
        moveTo(previousField(index));
        return;
    case Qt::Key_Right:
        // From the receipts on to the line's payment slips, when the cursor stands at the end.
        if (index == NTotalField(k) && ebox[index]->cursorPosition() == ebox[index]->text().size()
            && !ebox[index]->hasSelectedText()) {
            SelectAllText(fNyukin[k]);
            return;
        }
        // Anywhere else, Right falls through to the line edit to move the caret.
        handled = false;
        return;
    default:
        handled = m_keys.takes(key, ebox[index]);
        return;
    }
}

bool Daityo_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving a line's field shows its figure in the amount picture and its totals anew.
        for (int i = 1; i <= 52; ++i) {
            if (watched != ebox[i])
                continue;
            if (HasText(ebox[i]->text()))
                if (const std::optional<Currency> v = NumValCurrency(ebox[i]->text()))
                    showAmount(ebox[i], *v);
            RecalcLine((i - 1) / 4);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());

    // In the confirmation field, Return saves and clears, Up goes back to the last figure, and
    // every other key goes to the function keys.
    if (watched == RecField) {
        switch (key) {
        case Qt::Key_Return:
            saveAndClear();
            return true;
        case Qt::Key_Up:
            moveTo(lastField());
            return true;
        default:
            return m_keys.takes(key, watched);
        }
    }
    // A figure field's key is consumed only when fieldKey says so.
    for (int i = 0; i <= 52; ++i) {
        if (watched != ebox[i])
            continue;
        bool handled = false;
        fieldKey(i, key, handled);
        return handled;
    }
    // In the payment-slip column, arrow keys move first; Return writes the typed amount as the
    // month's receipts.
    if (const int k = lineOfWidget(watched, fNyukin); k >= 0) {
        if (sideKey(fNyukin, k, key, ebox[NTotalField(k)], fSyoki[k]))
            return true;
        if (key != Qt::Key_Return)
            return m_keys.takes(key, watched);
        if (!customerShown())
            return true;
        const std::optional<Currency> amount = amountIn(fNyukin[k]);
        if (!amount)
            return true;
        // Copies the amount into the receipts field because ReplaceMonthPayments reads it from
        // there.
        showAmount(ebox[NTotalField(k)], *amount);
        if (ReplaceMonthPayments(k)) {
            RecalcLine(k);
            focusAfterLine(k);
        }
        return true;
    }
    // The opening-balance column has nothing to its right; Return registers the balance and Delete
    // removes it.
    if (const int k = lineOfWidget(watched, fSyoki); k >= 0) {
        if (sideKey(fSyoki, k, key, fNyukin[k], nullptr))
            return true;
        if (key == Qt::Key_Return) {
            if (EnterOpeningBalance(k))
                focusAfterLine(k);
            return true;
        }
        if (key == Qt::Key_Delete) {
            if (DeleteOpeningBalance(k))
                focusAfterLine(k);
            return true;
        }
        return m_keys.takes(key, watched);
    }
    return QWidget::eventFilter(watched, event);
}

// Up and Down follow screen rows through m_rowKeys, matching the visual order. Left and Right need
// the caret at the edge with no selection; otherwise false lets the line edit move the caret. At a
// column's top or bottom, Up and Down are consumed so the cursor stays.
bool Daityo_frm::sideKey(const std::array<QLineEdit *, 13> &column, int k, int key, QLineEdit *left, QLineEdit *right)
{
    QLineEdit *box = column[k];
    QLineEdit *target = nullptr;
    const int row = rowOfKey(k);
    if (key == Qt::Key_Up && row > 0)
        target = column[m_rowKeys[row - 1]];
    else if (key == Qt::Key_Down && row < 12)
        target = column[m_rowKeys[row + 1]];
    else if (key == Qt::Key_Left && box->cursorPosition() == 0 && !box->hasSelectedText())
        target = left;
    else if (key == Qt::Key_Right && box->cursorPosition() == box->text().size() && !box->hasSelectedText())
        target = right;
    if (!target)
        return key == Qt::Key_Up || key == Qt::Key_Down; // the column's ends: stay
    SelectAllText(target);
    return true;
}

// Escape reaching the window itself, outside the filtered fields, also closes it.
void Daityo_frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
