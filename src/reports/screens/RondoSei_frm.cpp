/*
 * Runs the invoice screen: the constructor lays out the controls, and each key pressed in a field
 * or the staff choice reaches eventFilter, which gives function keys to functionKey, grid cells to
 * gridKey and the other fields their own moves. LoadCustomerMonth reads one customer's month into
 * m_data. ShowInvoice, showHeader and showTaxByRate then draw m_data, with m_firstRow choosing
 * which five products the grid shows. A typed day quantity goes through writeCell, and the screen
 * is redrawn from m_data. m_loaded blocks writing and payment correction until a month has been
 * read. Printing checks the month and closing day, asks for a range in the RondoBtwn_frm window
 * and sends the invoices to printTarget or a ReportOutput.
 */
#include "reports/screens/RondoSei_frm.h"

#include "billing/InvoiceCorrections.h"
#include "billing/LedgerRun.h"
#include "billing/screens/AfterWork_frm.h"
#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/ChoiceKeys.h"
#include "framework/screens/ComboFill.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LongRun.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "print/screens/ReportOutput.h"
#include "reports/InvoicePrinting.h"
#include "reports/screens/RondoBtwn_frm.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

// A grid cell's ebox index is DayColumns * row + day, so with 31 days row 2, day 10 is cell 72;
// writeCell and gridKey split it back with / and %.
constexpr int DayColumns = InvoiceDays;
constexpr int CellLeft = 480;
constexpr int CellStep = 270;
constexpr int GridTop = 1920;
constexpr int RowStep = 300;
constexpr int LowerTop = 3750;

// Picture for money figures of up to nine digits, grouped by thousands; FormatRight right-aligns
// the result.
const QString Amount = u"###,###,##0"_qs;
const QString GridGuide = u"数量を入れてリターンキーで伝票に書き込みます。F9で印刷。"_qs;
// %1 is the month's product count, %2 and %3 the first and last shown, counted from 1: with 12
// products and the third page shown it reads 12, 11～12.
const QString MoreRowsGuide = u"この月の商品は %1 品です（%2～%3 品目を表示中）。PageDown/PageUp で切り替えます。"_qs;

// A right-aligned sunken panel for a figure; the row totals, taxed amounts, invoice totals and
// rates use it.
QLabel *figureLabel(QWidget *parent, const QString &name, int left, int top, int width)
{
    QLabel *l = placeLabel(parent, QString(), left, top, width, Qt::AlignRight | Qt::AlignVCenter);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

// The window has a title and close button only, and setFixedSize keeps it at the size placeTwips
// gives.
RondoSei_frm::RondoSei_frm(ScreenServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"RondoSei_frm"_qs);
    setWindowTitle(u"請求書発行"_qs);
    placeTwips(this, 0, 0, 10800, 6600);
    setFixedSize(size());

    // Month, closing day and staff.
    ebox[MonthField] = placeNumberBox(this, u"ebox155"_qs, 2, 180, 600, 390);
    // The captions sit beside the two-digit month and closing-day boxes, and the staff choice
    // follows on the same line.
    placeLabel(this, u"月度"_qs, 585, 615, 330);
    ebox[ClosingDayField] = placeNumberBox(this, u"ebox156"_qs, 2, 930, 600, 390);
    placeLabel(this, u"日締"_qs, 1335, 615, 450);
    cbox0 = new QComboBox(this);
    cbox0->setObjectName(u"cbox0"_qs);
    placeTwips(cbox0, 1800, 600, 2100, 330);

    // The customer line: captions above, figures below.
    ebox[CodeField] = placeNumberBox(this, u"ebox157"_qs, 9, 180, 1290, 660);
    // The code box takes nine digits; the caption row is at 990 and the figure row at 1290.
    placeLabel(this, u"ｺｰﾄﾞ"_qs, 180, 990, 660);
    // Each of the six header columns gets a caption and a figure panel in Lbl[1..6] at the same
    // left and width, so the captions line up over their figures.
    const struct
    {
        int left, width;
        const char16_t *caption;
    } header[] = {{870, 2400, u"戸配先名"}, {3300, 1500, u"地区名"}, {4830, 1500, u"電話番号"},
                  {6360, 900, u"集金方法"}, {7290, 780, u"集金日"}, {8100, 1035, u"締処理"}};
    for (int i = 0; i < 6; ++i) {
        placeLabel(this, QString::fromUtf16(header[i].caption), header[i].left, 990, header[i].width);
        Lbl[1 + i] = placeLabel(this, QString(), header[i].left, 1290, header[i].width);
        Lbl[1 + i]->setObjectName(u"Lbl%1"_qs.arg(1 + i));
        Lbl[1 + i]->setFrameShape(QFrame::Panel);
        Lbl[1 + i]->setFrameShadow(QFrame::Sunken);
    }

    // The day grid.
    for (int d = 0; d < DayColumns; ++d) {
        // One day-number label per column above the grid; showHeader fills only the days inside
        // the billing period, and gridKey and writeCell treat an empty label as a day to skip.
        Label2[d] = placeLabel(this, QString(), CellLeft + CellStep * d, 1620, CellStep, Qt::AlignCenter);
        Label2[d]->setObjectName(u"Label2_%1"_qs.arg(d));
    }
    placeLabel(this, u"数量"_qs, 8880, 1620, 540, Qt::AlignCenter);
    placeLabel(this, u"売上額"_qs, 9420, 1620, 1200, Qt::AlignCenter);
    // Lbl is laid out in blocks of five, one entry per shown row: 7..11 quantity totals, 12..16
    // sales, 17..21 product names, 22..26 units, 27..31 taxed amounts; 32..35 are the invoice
    // totals.
    for (int r = 0; r < GridRows; ++r) {
        // 0x2460 + r gives the circled row numbers; showRows replaces them with the number of the
        // product actually shown.
        Label3[r] = placeLabel(this, QString(QChar(0x2460 + r)), 180, GridTop + RowStep * r, 300);
        for (int d = 0; d < DayColumns; ++d) {
            const int i = DayColumns * r + d;
            ebox[i] = placeNumberBox(this, u"ebox%1"_qs.arg(i), 3, CellLeft + CellStep * d, GridTop + RowStep * r,
                                     CellStep);
        }
        Lbl[7 + r] = figureLabel(this, u"Lbl%1"_qs.arg(7 + r), 8880, GridTop + RowStep * r, 540);
        Lbl[12 + r] = figureLabel(this, u"Lbl%1"_qs.arg(12 + r), 9420, GridTop + RowStep * r, 1200);
    }

    // The product rows below the grid.
    placeLabel(this, u"商品名"_qs, 480, 3450, 2580);
    // Price and tax of each row are number boxes made read-only, so they take focus but cannot be
    // typed into.
    placeLabel(this, u"単位"_qs, 3090, 3450, 600);
    placeLabel(this, u"単価"_qs, 3720, 3450, 750, Qt::AlignCenter);
    placeLabel(this, u"消費税"_qs, 4500, 3450, 750, Qt::AlignCenter);
    placeLabel(this, u"税込売上額"_qs, 5280, 3450, 1500, Qt::AlignCenter);
    for (int r = 0; r < GridRows; ++r) {
        const int top = LowerTop + RowStep * r;
        Lbl[17 + r] = placeLabel(this, QString(), 480, top, 2580);
        Lbl[17 + r]->setObjectName(u"Lbl%1"_qs.arg(17 + r));
        Lbl[22 + r] = placeLabel(this, QString(), 3090, top, 600);
        Lbl[22 + r]->setObjectName(u"Lbl%1"_qs.arg(22 + r));
        ebox[PriceFields + r] = placeNumberBox(this, u"ebox%1"_qs.arg(PriceFields + r), 7, 3720, top, 750);
        ebox[TaxFields + r] = placeNumberBox(this, u"ebox%1"_qs.arg(TaxFields + r), 7, 4500, top, 750);
        ebox[PriceFields + r]->setReadOnly(true);
        ebox[TaxFields + r]->setReadOnly(true);
        Lbl[27 + r] = figureLabel(this, u"Lbl%1"_qs.arg(27 + r), 5280, top, 1500);
    }

    // The invoice's figures.
    placeLabel(this, u"前回残高"_qs, 8040, 3450, 1200);
    // The previous balance is read-only here, and eventFilter also refuses keys in it with a
    // pointer to the billing ledger.
    ebox[BalanceField] = placeNumberBox(this, u"ebox169"_qs, 11, 9285, 3435, 1350);
    ebox[BalanceField]->setReadOnly(true);
    placeLabel(this, u"前回分入金"_qs, 8040, 3750, 1200);
    ebox[PaymentField] = placeNumberBox(this, u"ebox168"_qs, 11, 9285, 3735, 1350);
    const char16_t *totals[] = {u"繰越金額", u"今回売上額", u"消費税", u"今回請求額"};
    for (int i = 0; i < 4; ++i) {
        placeLabel(this, QString::fromUtf16(totals[i]), 8040, 4050 + RowStep * i, 1200);
        Lbl[32 + i] = figureLabel(this, u"Lbl%1"_qs.arg(32 + i), 9285, 4050 + RowStep * i, 1350);
    }

    // What a qualified invoice adds, in the screen's free places.
    RegistrationCaption = placeLabel(this, u"登録番号"_qs, 9165, 990, 1470);
    // Registration number, rate column and rate totals are placed now and stay hidden until
    // showTaxByRate finds a qualified invoice.
    RegistrationLbl = placeLabel(this, QString(), 9165, 1290, 1470);
    RegistrationLbl->setObjectName(u"RegistrationLbl"_qs);
    QFont small = RegistrationLbl->font(); // "T" and 13 digits in the width left of the line
    small.setPointSizeF(small.pointSizeF() * 0.85);
    RegistrationLbl->setFont(small);
    RegistrationLbl->setFrameShape(QFrame::Panel);
    RegistrationLbl->setFrameShadow(QFrame::Sunken);
    RateColumnCaption = placeLabel(this, u"税率"_qs, 6840, 3450, 660, Qt::AlignCenter);
    for (int r = 0; r < GridRows; ++r)
        RateLbl[r] = figureLabel(this, u"RateLbl%1"_qs.arg(r), 6840, LowerTop + RowStep * r, 660);
    RateTotalsLbl = placeLabel(this, QString(), 4080, 600, 6540);
    RateTotalsLbl->setObjectName(u"RateTotalsLbl"_qs);

    message = new QLabel(this);
    message->setObjectName(u"message"_qs);
    placeTwips(message, 180, 5400, 10440, 300);

    // captions, keys and the button index run in parallel: button i sends keys[i].
    const char16_t *captions[] = {u"戻る(Esc)",   u"ﾃﾞｰﾀ削除(F5)",   u"クリア(F1)",      u"印刷(F9)",
                                  u"一覧(F6)",    u"台帳再計算(F8)", u"入金訂正処理(F7)"};
    const int keys[] = {Qt::Key_Escape, Qt::Key_F5, Qt::Key_F1, Qt::Key_F9, Qt::Key_F6, Qt::Key_F8, Qt::Key_F7};
    for (int i = 0; i < 7; ++i) {
        Command[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        Command[i]->setObjectName(u"Command%1"_qs.arg(i));
        placeTwips(Command[i], 180 + 1485 * i, 5880, 1440, 450);
        const int key = keys[i];
        // A button acts as its key pressed in the customer code, so the F6 button always opens the
        // customer list.
        connect(Command[i], &QPushButton::clicked, this, [this, key] { functionKey(key, ebox[CodeField]); });
    }

    // Every field, grid cells included, goes through eventFilter; without this Return and the
    // arrows would do nothing.
    for (QLineEdit *box : ebox)
        box->installEventFilter(this);
    cbox0->installEventFilter(this);
    ChoiceKeys::attach(cbox0);

    // The range window is made once and reused on each print, so its fields keep their last values
    // between prints.
    m_range = new RondoBtwn_frm(services, this);
    fillStaff();
    clearDisplay();
    setDefaults(QDate::currentDate());
}

RondoSei_frm::~RondoSei_frm() = default;

// Sets the shared settings' customer class to 1, which lookupCustomer and the range window then
// use. With closing day 20, the 10th of March gives month 3 and the 25th of December gives month
// 1. A closing day of 0 leaves the closing-day box empty and always picks the next month.
void RondoSei_frm::setDefaults(const QDate &today)
{
    OperatingSettings &s = m_services.context().settings;
    s.CustomerClass = 1;
    ebox[ClosingDayField]->setText(s.ClosingDay > 0 ? TrimStr(s.ClosingDay) : QString());
    const int month = today.day() < s.ClosingDay ? today.month() : (today.month() == 12 ? 1 : today.month() + 1);
    ebox[MonthField]->setText(TrimStr(month));
    SelectAllText(ebox[MonthField]);
}

// Loads staff codes with their names; a store failure is shown and leaves whatever the combo held,
// and either way nothing is chosen afterwards.
void RondoSei_frm::fillStaff()
{
    try {
        FillComboFromQuery(cbox0, m_services.db(), u"SELECT Code, Namae FROM Tan ORDER BY Code"_qs, {}, u"Namae"_qs,
                           u"Code"_qs);
    } catch (const StoreError &e) {
        storeFailed(u"担当者を読めませんでした。"_qs, e.description());
    }
    cbox0->setCurrentIndex(-1);
}

// Empties what belongs to one customer's month: grid cells, fields from PriceFields on (prices,
// taxes, payment, balance), Lbl 7..35 and the staff choice, and hides the qualified-invoice
// labels. Month, closing day, code, the customer line and the day numbers stay.
void RondoSei_frm::clearFigures()
{
    for (int i = 0; i < GridCells; ++i)
        ebox[i]->clear();
    for (int i = PriceFields; i < FieldCount; ++i)
        ebox[i]->clear();
    for (int i = 7; i <= 35; ++i)
        Lbl[i]->clear();
    cbox0->setCurrentIndex(-1);
    for (QLabel *l : {RegistrationCaption, RegistrationLbl, RateColumnCaption, RateTotalsLbl})
        l->hide();
    for (QLabel *l : RateLbl)
        l->hide();
}

// clearFigures plus the code, the customer line and the day numbers; m_data is reset and m_loaded
// cleared, so writing and payment correction refuse until a month is loaded again.
void RondoSei_frm::clearDisplay()
{
    clearFigures();
    ebox[CodeField]->clear();
    for (int i = 1; i <= 6; ++i)
        Lbl[i]->clear();
    for (QLabel *day : Label2)
        day->clear();
    fillStaff();
    m_data = InvoiceData{};
    m_loaded = false;
    m_firstRow = 0;
    message->clear();
    SelectAllText(ebox[CodeField]);
}

// Both boxes must be non-empty; DigitsOnly drops other characters before parsing, then month must
// be 1..12 and closing day 1..31. On false the outputs may be partly set.
bool RondoSei_frm::monthAndDay(int &month, int &closingDay) const
{
    if (ebox[MonthField]->text().trimmed().isEmpty() || ebox[ClosingDayField]->text().trimmed().isEmpty())
        return false;
    month = NumToInt(DigitsOnly(ebox[MonthField]->text()));
    closingDay = NumToInt(DigitsOnly(ebox[ClosingDayField]->text()));
    return month >= 1 && month <= 12 && closingDay >= 1 && closingDay <= 31;
}

void RondoSei_frm::storeFailed(const QString &what, const QString &description)
{
    ShowAlert(what + u'\n' + description, m_services.context().settings, this);
}

// Clears the figures first, so a failed load never leaves another customer's numbers on screen.
// Missing month, closing day or code only beeps.
bool RondoSei_frm::LoadCustomerMonth()
{
    clearFigures();
    m_loaded = false;
    int month = 0, closingDay = 0;
    if (!monthAndDay(month, closingDay) || ebox[CodeField]->text().trimmed().isEmpty()) {
        QApplication::beep();
        return false;
    }
    const int code = TypedCode(ebox[CodeField]->text());
    Context &ctx = m_services.context();
    try {
        const InvoiceCustomerHeader h = ReadInvoiceCustomerHeader(ctx, code);
        // An unknown code clears the whole screen, code included, and puts the focus back in the
        // code.
        if (!h.found) {
            clearDisplay();
            ebox[CodeField]->setFocus();
            return false;
        }
        // The customer's own closing day replaces the typed one, both in the box and for reading
        // the month.
        ebox[ClosingDayField]->setText(TrimStr(h.closingDay));
        closingDay = h.closingDay;
        // GatherInvoiceData returns true when the month has nothing to bill. The month still
        // counts as loaded, and the header is drawn so the day numbers and customer line show.
        const bool empty = GatherInvoiceData(ctx, m_data, code, month, closingDay);
        m_loaded = true;
        m_firstRow = 0;
        if (!empty)
            ShowInvoice();
        showHeader();
        if (empty) {
            message->setText(u"この月度の請求はありません。"_qs);
            return false;
        }
    } catch (const StoreError &e) {
        storeFailed(u"請求データを読めませんでした。"_qs, e.description());
        return false;
    }
    // Only a month with invoice data reaches here, and the focus goes to the first cell of the
    // grid.
    moveToCell(0);
    return true;
}

// Reads the customer header again for each redraw, so district, telephone, collection and staff
// show what is stored now. On a store failure h keeps its default-constructed values.
void RondoSei_frm::showHeader()
{
    const BillingPeriod &p = m_data.period;
    for (int d = 0; d < DayColumns; ++d)
        Label2[d]->setText(p.contains(d) ? TrimStr(p.date(d).day()) : QString());
    // Default-constructed so the labels below can still be filled after a failed read; Lbl[5] is
    // then left empty because found stays false.
    InvoiceCustomerHeader h;
    try {
        h = ReadInvoiceCustomerHeader(m_services.context(), m_data.customer);
        FillComboWithName(cbox0, m_services.db(), u"Tan"_qs, h.staff);
    } catch (const StoreError &e) {
        storeFailed(u"得意先を読めませんでした。"_qs, e.description());
    }
    Lbl[1]->setText(m_data.customerName.trimmed());
    Lbl[2]->setText(h.districtName);
    Lbl[3]->setText(h.telephone);
    Lbl[4]->setText(h.collectionKind);
    Lbl[5]->setText(h.found ? TrimStr(h.closingDay) : QString());
    Lbl[6]->setText(u"得意先別"_qs);
    // Units are looked up per shown row by code; a failed lookup or NoMatch leaves the unit blank
    // instead of showing an error.
    for (int r = 0; r < GridRows; ++r) {
        const int row = m_firstRow + r;
        QString unit;
        if (row < static_cast<int>(m_data.rows.size())) {
            try {
                unit = CodeLookups::CodeName(m_services.db(), u"Tni"_qs, m_data.rows[row].unit);
            } catch (const StoreError &) {
                unit.clear();
            }
            if (unit == CodeLookups::NoMatch)
                unit.clear();
        }
        Lbl[22 + r]->setText(unit.trimmed());
    }
}

// previousPayment is shown in an editable box so F7 can correct it; the other totals go to labels.
// Rates follow, since the rate totals change with the figures.
void RondoSei_frm::showTotals()
{
    const InvoiceData &d = m_data;
    ebox[BalanceField]->setText(FormatRight(d.previousBalance, Amount));
    ebox[PaymentField]->setText(FormatRight(d.previousPayment, Amount));
    Lbl[32]->setText(FormatRight(d.carriedOver, Amount));
    Lbl[33]->setText(FormatRight(d.sales, Amount));
    Lbl[34]->setText(FormatRight(static_cast<long long>(d.tax), Amount));
    Lbl[35]->setText(FormatRight(d.billed, Amount));
    showTaxByRate();
}

// Whether the qualified-invoice parts show at all is decided by ShowsTaxByRate on the whole month.
// Each shown row then gets its rate only when its taxFlag is 0.
void RondoSei_frm::showTaxByRate()
{
    const InvoiceData &d = m_data;
    const bool shown = ShowsTaxByRate(d);
    bool reduced = false;
    for (int r = 0; r < GridRows; ++r) {
        const int row = m_firstRow + r;
        const bool used = shown && row < static_cast<int>(d.rows.size()) && d.rows[row].taxFlag == 0;
        RateLbl[r]->setVisible(shown);
        RateLbl[r]->setText(used ? d.rows[row].taxRate.toString() + u"%"_qs
                                       + (d.rows[row].reducedRate ? QString::fromUtf16(ReducedRateMark) : QString())
                                 : QString());
    }
    // One entry per rate total, its amount and tax; the entries are joined with a full-width
    // space.
    QStringList totals;
    for (const RateTotal &rate : d.rateTotals)
        totals << RateCaption(rate.rate) + u" "_qs + FormatPicture(rate.amount, u"###,###,##0"_qs) + u"（消費税 "_qs
                      + FormatPicture(rate.tax, u"###,##0"_qs) + u"）"_qs;
    // The legend for the reduced-rate mark is added once if any product of the month has a reduced
    // rate, whether or not it is on the shown page.
    for (const InvoiceRow &row : d.rows)
        reduced = reduced || row.reducedRate;
    if (reduced)
        totals << QString::fromUtf16(ReducedRateLegend);
    // The label shows the whole line, the legend at its end included: a long line gets a
    // smaller font rather than losing its end.
    SetFittedText(RateTotalsLbl, shown ? totals.join(u"　"_qs) : QString());
    RegistrationLbl->setText(shown ? d.registrationNumber : QString());
    for (QLabel *l : {RegistrationCaption, RegistrationLbl, RateColumnCaption, RateTotalsLbl})
        l->setVisible(shown);
}

// firstRow is stored before drawing, so later writes and rate labels refer to the same page. Day
// cells beyond period.days() stay blank even for a used row.
void RondoSei_frm::showRows(int firstRow)
{
    m_firstRow = firstRow;
    const int days = m_data.period.days();
    for (int r = 0; r < GridRows; ++r) {
        const int row = firstRow + r;
        const bool used = row < static_cast<int>(m_data.rows.size());
        // The circled number follows the product's place in the month, 6..10 on the second page;
        // the std::min cap keeps it at the twentieth mark for any later row.
        Label3[r]->setText(QString(QChar(0x2460 + std::min(row, 19))));
        for (int d = 0; d < DayColumns; ++d) {
            QLineEdit *cell = ebox[DayColumns * r + d];
            cell->setText(used && d < days ? FormatRight(static_cast<long long>(m_data.rows[row].days[d]), u"##"_qs)
                                           : QString());
        }
        // A row past the last product has every label and field cleared, so a shorter last page
        // shows no leftovers from the page before.
        if (!used) {
            for (int i : {7, 12, 17, 22, 27})
                Lbl[i + r]->clear();
            ebox[PriceFields + r]->clear();
            ebox[TaxFields + r]->clear();
            continue;
        }
        const InvoiceRow &x = m_data.rows[row];
        Lbl[17 + r]->setText(x.productName.trimmed());
        ebox[PriceFields + r]->setText(FormatRight(x.unitPrice, u"###,##0"_qs));
        ebox[TaxFields + r]->setText(FormatRight(x.rowTax, u"###,##0"_qs));
        Lbl[27 + r]->setText(FormatRight(x.amount + x.rowTax, Amount));
        Lbl[7 + r]->setText(FormatRight(static_cast<long long>(x.quantityTotal), u"#,##0"_qs));
        Lbl[12 + r]->setText(FormatRight(x.amount, Amount));
    }
    // With more products than rows the message tells the count and the shown range plus
    // PageDown/PageUp; otherwise it shows the entry guide.
    const int count = static_cast<int>(m_data.rows.size());
    if (count > GridRows)
        message->setText(MoreRowsGuide.arg(count).arg(firstRow + 1).arg(std::min(firstRow + GridRows, count)));
    else
        message->setText(GridGuide);
    // Called again because each row's rate depends on which products are now on the page.
    showTaxByRate();
}

// Rows first, then totals; both read m_data and m_firstRow, so the page shown stays the same after
// a redraw.
void RondoSei_frm::ShowInvoice()
{
    showRows(m_firstRow);
    showTotals();
}

void RondoSei_frm::moveToCell(int cell)
{
    // The index is clamped to the grid, so callers may pass a cell just past either end.
    SelectAllText(ebox[std::clamp(cell, 0, GridCells - 1)]);
}

// Writes only when a month is loaded and the cell's day lies in the period; a blank day label
// means a date outside the month.
void RondoSei_frm::writeCell(int cell)
{
    const int row = m_firstRow + cell / DayColumns;
    const int day = cell % DayColumns;
    if (!m_loaded || Label2[day]->text().isEmpty())
        return;
    // Typing in an empty product row beeps and the typed number is removed.
    if (row >= static_cast<int>(m_data.rows.size())) {
        // No product in this row: nothing to write a day of.
        QApplication::beep();
        ebox[cell]->clear();
        return;
    }
    // NumToLong turns the typed text into the quantity; an unchanged quantity returns here without
    // writing.
    const int64_t quantity = NumToLong(ebox[cell]->text());
    if (quantity == m_data.rows[row].days[day])
        return; // walking through the grid with Return leaves the slips and the ledger alone
    try {
        WriteDayQuantity(m_services.context(), m_data, row, day, quantity);
    } catch (const StoreError &e) {
        storeFailed(u"伝票に書き込めませんでした。データは元のままです。"_qs, e.description());
    }
    // Redrawn even after a failed write, so the cells again show what m_data holds.
    ShowInvoice();
    showHeader();
}

// handled tells eventFilter whether the key was used; any key not listed here reaches the cell as
// normal typing.
void RondoSei_frm::gridKey(int cell, int key, bool &handled)
{
    handled = true;
    // Finds the next cell whose day is in the period, skipping days beyond a short month; with
    // none left it stays on i. With a 30-day period, cell 29 moves to 31.
    auto next = [this](int i) {
        for (int j = i + 1; j < GridCells; ++j)
            if (!Label2[j % DayColumns]->text().isEmpty())
                return j;
        return i;
    };
    // The same search backwards, returning -1 when no earlier cell exists; Up then goes to the
    // customer code.
    auto previous = [this](int i) {
        for (int j = i - 1; j >= 0; --j)
            if (!Label2[j % DayColumns]->text().isEmpty())
                return j;
        return -1;
    };
    // Return writes only a non-empty cell, so Return through blank cells just moves on.
    switch (key) {
    case Qt::Key_Return:
        if (!ebox[cell]->text().trimmed().isEmpty())
            writeCell(cell);
        moveToCell(next(cell));
        return;
    case Qt::Key_Down:
        moveToCell(next(cell));
        return;
    case Qt::Key_Up: {
        const int p = previous(cell);
        if (p < 0)
            SelectAllText(ebox[CodeField]);
        else
            moveToCell(p);
        return;
    }
    // Pages by GridRows: with 12 products m_firstRow goes 0, 5, 10 and stops there because 15 is
    // not below 12; PageUp walks back down to 0.
    case Qt::Key_PageDown:
        if (m_firstRow + GridRows < static_cast<int>(m_data.rows.size())) {
            showRows(m_firstRow + GridRows);
            showHeader();
            moveToCell(0);
        }
        return;
    case Qt::Key_PageUp:
        if (m_firstRow > 0) {
            showRows(m_firstRow - GridRows);
            showHeader();
            moveToCell(0);
        }
        return;
    default:
        handled = false;
    }
}

// Opens the "Tor" list filtered by the settings' customer class; cancelling returns nothing and
// the focus goes back to the code.
void RondoSei_frm::lookupCustomer()
{
    const std::optional<QString> code =
        m_services.lookup(u"Tor"_qs, TrimStr(m_services.context().settings.CustomerClass));
    if (!code) {
        SelectAllText(ebox[CodeField]);
        return;
    }
    ebox[CodeField]->setText(*code);
    // A chosen code is loaded at once, but only when TypedCode reads it as positive.
    if (TypedCode(*code) > 0)
        LoadCustomerMonth();
}

// The closing day must be valid though only the month is passed to the delete; a code of 0 or a
// bad month returns without asking.
void RondoSei_frm::DeleteCustomerMonth()
{
    int month = 0, closingDay = 0;
    const int code = TypedCode(ebox[CodeField]->text());
    if (!monthAndDay(month, closingDay) || code == 0)
        return;
    if (!AskYesNo(u"削除しますか？"_qs, u"はい"_qs, u"いいえ"_qs, m_services.context().settings, this))
        return;
    try {
        ::DeleteCustomerMonth(m_services.context(), code, month);
    } catch (const StoreError &e) {
        storeFailed(u"削除できませんでした。データは元のままです。"_qs, e.description());
        return;
    }
    // The screen is cleared only after a successful delete; on failure it keeps showing the month.
    clearDisplay();
}

// Before a month is loaded there is no customer or month to book against, so it beeps.
void RondoSei_frm::CorrectPreviousPayment()
{
    if (!m_loaded) {
        QApplication::beep();
        return;
    }
    // The figures are recalculated and shown before the store is written, so the totals reflect
    // the typed amount straight away.
    const Currency amount = NumToCurrency(ebox[PaymentField]->text());
    m_data.previousPayment = amount;
    RecalcInvoice(m_data, m_services.context().settings);
    showTotals();
    try {
        ::CorrectPreviousPayment(m_services.context(), m_data.customer, m_data.month, amount);
    } catch (const StoreError &e) {
        storeFailed(u"入金を訂正できませんでした。データは元のままです。"_qs, e.description());
    }
}

// The LongRun lives only inside the try block, so it ends before the end-of-run dialog opens.
void RondoSei_frm::RunLedger()
{
    LedgerRunResult result;
    try {
        LongRun run;
        result = ActionAfterWork(m_services.context());
    } catch (const StoreError &e) {
        storeFailed(u"台帳処理ができませんでした。データは元のままです。"_qs, e.description());
        return;
    }
    ShowLedgerRunEnd(u"台帳処理が終了しました。"_qs, result.linesCleared, result, m_services.context().settings, this);
    // The ledger run can change the figures, so a month on screen is read again.
    if (m_loaded)
        LoadCustomerMonth();
}

// Month and closing day are parsed here without monthAndDay; refused checks them through
// CheckInvoiceSelection before the range window opens.
void RondoSei_frm::PrintInvoices()
{
    InvoiceSelection selection;
    selection.month = NumToInt(DigitsOnly(ebox[MonthField]->text()));
    selection.closingDay = NumToInt(DigitsOnly(ebox[ClosingDayField]->text()));
    if (!refused(selection))
        printSelection(selection);
}

// Beeps and puts the problem's message on the screen; it does not open an alert box.
bool RondoSei_frm::refused(const InvoiceSelection &selection)
{
    const std::optional<RequestProblem> problem = CheckInvoiceSelection(selection);
    if (!problem)
        return false;
    QApplication::beep();
    message->setText(problem->message);
    return true;
}

void RondoSei_frm::printSelection(InvoiceSelection selection)
{
    Context &ctx = m_services.context();
    // The range window opens with the settings' customer class and the code on screen.
    m_range->init(u"Tor"_qs, ctx.settings.CustomerClass, ebox[CodeField]->text());
    ScaleForm(m_range, ctx.settings);
    ExecReturningFocus(*m_range);
    // ReceiveFlg false means the operator cancelled the range window.
    if (!m_range->ReceiveFlg)
        return;
    selection.districtFrom = NumToLong(m_range->ReceiveValue1);
    selection.districtTo = NumToLong(m_range->ReceiveValue2);
    selection.customerFrom = NumToLong(m_range->ReceiveValue3);
    selection.customerTo = NumToLong(m_range->ReceiveValue4);
    // Checked again with the range filled in, since the district and customer bounds now take
    // part.
    if (refused(selection))
        return;

    // output stays empty when printTarget supplies a target; only an own ReportOutput is opened
    // and finished here.
    std::unique_ptr<ReportOutput> output;
    ReportTarget *target = printTarget ? printTarget() : nullptr;
    if (!target) {
        output = ReportOutput::open(ctx.settings, this, u"請求書"_qs);
        if (!output)
            return;
        target = &output->target();
    }
    InvoicePrintResult result;
    try {
        // The preview waits for the operator on every page: no wait cursor over it.
        std::optional<LongRun> run;
        if (!output || output->kind() != ReportOutput::Kind::Preview)
            run.emplace();
        message->setText(u"請求書を印刷しています。"_qs);
        InvoicePrintProgress progress;
        // Called for each printed invoice; it shows the customer and repaints the wait window so
        // the message updates during the run.
        progress.printed = [&](const InvoiceData &d) {
            message->setText(u"請求書を印刷しています。 %1 %2"_qs.arg(d.customer).arg(d.customerName.trimmed()));
            if (run)
                run->repaint();
        };
        result = ::PrintInvoices(ctx, selection, *target, progress);
    } catch (const StoreError &e) {
        storeFailed(u"請求書を印刷できませんでした。"_qs, e.description());
        return;
    }
    // A failed finish returns quietly, leaving the printing message on screen instead of the
    // count.
    if (output && !output->finish())
        return;
    message->setText(u"請求書 %1 件を印刷しました。（請求のない得意先 %2 件）"_qs.arg(result.printed).arg(result.passedOver));
}

// Returns true for every key it knows, even when nothing happens, so the key does not reach the
// field.
bool RondoSei_frm::functionKey(int key, QObject *watched)
{
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F1:
        clearDisplay();
        return true;
    case Qt::Key_F5:
        DeleteCustomerMonth();
        return true;
    // F6 opens the customer list only from the code field or the buttons; elsewhere it is
    // swallowed.
    case Qt::Key_F6:
        if (watched == ebox[CodeField])
            lookupCustomer();
        return true;
    case Qt::Key_F7:
        SelectAllText(ebox[PaymentField]);
        return true;
    case Qt::Key_F8:
        RunLedger();
        return true;
    case Qt::Key_F9:
        PrintInvoices();
        return true;
    default:
        return false;
    }
}

bool RondoSei_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // OperatorKey combines key and modifiers into the one key this screen acts on.
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());

    // Esc and F1..F12 still work from the balance box; every other key is stopped here.
    if (watched == ebox[BalanceField] && key != Qt::Key_Escape && (key < Qt::Key_F1 || key > Qt::Key_F12)) {
        // The previous balance is the billing ledger's to correct.
        ShowAlert(u"請求台帳でチェックして下さい。"_qs, m_services.context().settings, this);
        return true;
    }
    // The staff choice is handled before the general function-key step; other keys still reach
    // functionKey through its default branch.
    if (watched == cbox0) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            SelectAllText(ebox[CodeField]);
            return true;
        case Qt::Key_Up:
            SelectAllText(ebox[ClosingDayField]);
            return true;
        case Qt::Key_Delete:
            cbox0->setCurrentIndex(-1);
            return true;
        default:
            return functionKey(key, watched);
        }
    }
    // Function keys are taken before field handling, so they work the same in each box and grid
    // cell.
    if (functionKey(key, watched))
        return true;

    // Finds which field the event came from; the read-only price and tax boxes fall to the default
    // branch and get no moves.
    for (int i = 0; i < FieldCount; ++i) {
        if (watched != ebox[i])
            continue;
        if (i < GridCells) {
            bool handled = false;
            gridKey(i, key, handled);
            return handled;
        }
        switch (i) {
        case MonthField:
            if (key == Qt::Key_Return || key == Qt::Key_Down) {
                SelectAllText(ebox[ClosingDayField]);
                return true;
            }
            return false;
        case ClosingDayField:
            if (key == Qt::Key_Return || key == Qt::Key_Down) {
                cbox0->setFocus();
                return true;
            }
            if (key == Qt::Key_Up) {
                SelectAllText(ebox[MonthField]);
                return true;
            }
            return false;
        // Return loads only a positive code; Down enters the grid only once a month is loaded.
        case CodeField:
            if (key == Qt::Key_Return) {
                if (TypedCode(ebox[CodeField]->text()) > 0)
                    LoadCustomerMonth();
                else
                    QApplication::beep();
                return true;
            }
            if (key == Qt::Key_Up) {
                cbox0->setFocus();
                return true;
            }
            if (key == Qt::Key_Down) {
                if (m_loaded)
                    moveToCell(0);
                return true;
            }
            return false;
        // Return books the typed payment; Up goes back to the first grid cell.
        case PaymentField:
            if (key == Qt::Key_Return) {
                CorrectPreviousPayment();
                return true;
            }
            if (key == Qt::Key_Up) {
                moveToCell(0);
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RondoSei_frm::keyPressEvent(QKeyEvent *event)
{
    // With no field as watched, F6 here is swallowed without opening the list.
    if (!functionKey(event->key(), nullptr))
        QWidget::keyPressEvent(event);
}
