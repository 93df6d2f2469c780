/*
 * A customer's home-delivery contracts screen: a customer code in ebox 0 fills the read-only
 * header labels and up to Lines contract lines, each with a product code, a tax choice, a pattern
 * code and a contract start and end. Product names and prices and the pattern's weekly quantities
 * are looked up and shown beside each line. Text boxes are numbered 0 for the customer, then 4 per
 * line (product, pattern, start, end), while the controller counts 5 items per line because the
 * tax choice sits between product and pattern; lineOfEbox and currentEbox translate between the
 * two. Function keys go through m_keys before the controller, Enter or Down in a box runs that
 * box's check in eboxKeyDown, and save rewrites all lines of the customer at once.
 */
#include "masters/screens/RondoPat_frm.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/PeriodSelection.h"
#include "framework/ProductCodes.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "masters/ContractPeriod.h"
#include "masters/DeliveryPatterns.h"
#include "masters/screens/RondoPatM_frm.h"
#include "masters/screens/RondoRinji_frm.h"
#include "masters/screens/RondoRusu_frm.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Form size and every position below are in the units placeTwips takes, the same units as the
// window's layoutCommon call.
constexpr int FormWidth = 13560;
constexpr int FormHeight = 6420;

// Header block: three label/value columns.
constexpr int ColLabel[3] = {240, 4440, 8640};
// Header values start 1200 right of their labels; the three columns are 4200 apart.
constexpr int ColValue[3] = {1440, 5640, 9840};
constexpr int ValueWidth = 2760;
constexpr int HeaderTop = 720;
constexpr int HeaderStep = 390;

// Line block.
constexpr int MarkLeft = 240;
// The product code field holds a 13-digit JAN code whole.
constexpr int ProductLeft = 600, ProductWidth = 1860;
constexpr int NameLeft = 2520, NameWidth = 2340;
constexpr int PriceLeft = 4920, PriceWidth = 1100;
constexpr int TaxLeft = 6080, TaxWidth = 700;
constexpr int PatternLeft = 6840, PatternWidth = 700;
// Seven day cells 360 apart, then the weekly sum cell, so SumLeft is 7620 + 2520 = 10140, where
// the loops also put the eighth cell.
constexpr int DayLeft = 7620, DayStep = 360, DayWidth = 340;
constexpr int SumLeft = DayLeft + 7 * DayStep, SumWidth = 480;
// The end box lands at 10680 + 1150 + 20 + 240 + 20 = 12110 and reaches 13260, inside the 13560
// form width.
constexpr int StartLeft = 10680, DateWidth = 1150;
constexpr int TildeLeft = StartLeft + DateWidth + 20, TildeWidth = 240;
constexpr int EndLeft = TildeLeft + TildeWidth + 20;
constexpr int LineHeaderTop = 2460;
constexpr int FirstLineTop = 2820;
constexpr int LineStep = 420;

// One circled mark per line; Marks.mid(k, 1) picks line k's mark for its row label and for the
// line's alert texts.
const QString Marks = QStringLiteral("①②③④⑤");
const QString PricePicture = QStringLiteral("#,###,##0.00");

// A sunken panel, 330 high, for values the operator reads but does not type; the alignment is
// always combined with vertical centring.
QLabel *valueLabel(QWidget *parent, int left, int top, int width, Qt::Alignment align = Qt::AlignLeft)
{
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(align | Qt::AlignVCenter);
    placeTwips(label, left, top, width, 330);
    return label;
}

// Only Return and Down run a field's check in eboxKeyDown; Up and other keys leave the field
// unchecked.
bool isForward(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Down;
}

} // namespace

// Builds the header and line controls, the extra function keys and the button row, then hands the
// form to the controller through formLoad; the combo items are added after formLoad.
RondoPat_frm::RondoPat_frm(ScreenServices &services, const MadeSlipLines &slips, const MadeDayLines &dayLines,
                           QWidget *parent)
    : EntryForm(services, parent)
    , m_slips(slips)
    , m_dayLines(dayLines)
{
    // A window of its own also when the menu is given as its parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("戸配設定"));
    // The customer lookup in lookupInField passes this class to the "Tor" list.
    services.context().settings.CustomerClass = 1;

    // Customer.
    addLabel(QStringLiteral("戸配先コード"), ColLabel[0], 270, 1200);
    addEbox(QStringLiteral("00_N#######"), ColValue[0], 240, 1300);
    addLabel(QStringLiteral("戸配先名"), ColLabel[1], 270, 1200);
    // The name label is 2 * 2760 - 1300 = 4220 wide, so the stop label starts at 5640 + 4220 + 120
    // = 9980.
    m_header[Name] = valueLabel(this, ColValue[1], 240, 2 * ValueWidth - 1300);
    m_stopLabel = new QLabel(this);
    m_stopLabel->setObjectName(QStringLiteral("stopLabel"));
    m_stopLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    placeTwips(m_stopLabel, ColValue[1] + 2 * ValueWidth - 1300 + 120, 240, 2280, 330); // up to the mode box

    const struct
    {
        HeaderLabel which;
        const char16_t *caption;
        int column, row, width;
    } headers[] = {
        {PostalCode, u"郵便番号", 0, 0, ValueWidth},  {Phone, u"電話番号", 1, 0, ValueWidth},
        {Fax, u"ﾌｧｯｸｽ番号", 2, 0, ValueWidth},     {Address1, u"住所１", 0, 1, ColValue[2] - ColValue[0] - 1320},
        {District, u"地区名", 2, 1, ValueWidth},      {Address2, u"住所２", 0, 2, ColValue[2] - ColValue[0] - 1320},
        {Collection, u"集金方法", 2, 2, ValueWidth},  {ClosingDay, u"集金日", 0, 3, 900},
        {Route, u"順路番号", 1, 3, 1500},
    };
    // Row r sits at 720 + r * 390, so the fourth row (ClosingDay, Route) is at 1890; labels are
    // set 30 lower to line up with the panel text.
    for (const auto &h : headers) {
        const int top = HeaderTop + h.row * HeaderStep;
        addLabel(QString::fromUtf16(h.caption), ColLabel[h.column], top + 30, 1140);
        const bool number = h.which == ClosingDay || h.which == Route;
        m_header[h.which] = valueLabel(this, ColValue[h.column], top, h.width, number ? Qt::AlignRight : Qt::AlignLeft);
    }

    // Lines.
    addLabel(QStringLiteral("商品コード"), ProductLeft, LineHeaderTop, ProductWidth);
    addLabel(QStringLiteral("商品名"), NameLeft, LineHeaderTop, NameWidth);
    addLabel(QStringLiteral("単価"), PriceLeft, LineHeaderTop, PriceWidth)->setAlignment(Qt::AlignCenter);
    addLabel(QStringLiteral("税"), TaxLeft, LineHeaderTop, TaxWidth)->setAlignment(Qt::AlignCenter);
    addLabel(QStringLiteral("ﾊﾟﾀｰﾝ"), PatternLeft, LineHeaderTop, PatternWidth)->setAlignment(Qt::AlignCenter);
    // Seven weekday captions and a last one over the weekly sum column.
    static const char16_t *const dayNames[8] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土", u"数"};
    for (int d = 0; d < 8; ++d)
        addLabel(QString::fromUtf16(dayNames[d]), DayLeft + d * DayStep, LineHeaderTop, d < 7 ? DayWidth : SumWidth)
            ->setAlignment(Qt::AlignCenter);
    addLabel(QStringLiteral("契約期間"), StartLeft, LineHeaderTop, EndLeft + DateWidth - StartLeft)
        ->setAlignment(Qt::AlignCenter);

    // Builds a box tag from a two-digit, zero-padded position and a kind, e.g. position 6 and
    // "S13" give "06_S13".
    auto tag = [](int position, const QString &kind) {
        return QStringLiteral("%1_").arg(position, 2, 10, QLatin1Char('0')) + kind;
    };
    // Line k sits at 2820 + k * 420; its controller positions run from 1 + 5k: product, tax
    // choice, pattern, start, end.
    for (int k = 0; k < Lines; ++k) {
        const int top = FirstLineTop + k * LineStep;
        const int first = 1 + 5 * k;
        addLabel(Marks.mid(k, 1), MarkLeft, top + 15, 300);
        addEbox(tag(first, QStringLiteral("S13")), ProductLeft, top, ProductWidth);
        m_productName[k] = valueLabel(this, NameLeft, top, NameWidth);
        m_price[k] = valueLabel(this, PriceLeft, top, PriceWidth, Qt::AlignRight);
        // The tax choice is tagged with its position and '*' instead of the padded text-box form.
        addCbox(QString::number(first + 1) + u'*', TaxLeft, top, TaxWidth);
        addEbox(tag(first + 2, QStringLiteral("N####")), PatternLeft, top, PatternWidth);
        for (int d = 0; d < 8; ++d)
            m_days[k][d] = valueLabel(this, DayLeft + d * DayStep, top, d < 7 ? DayWidth : SumWidth, Qt::AlignRight);
        addEbox(tag(first + 3, QStringLiteral("S8")), StartLeft, top, DateWidth);
        addLabel(QStringLiteral("～"), TildeLeft, top + 15, TildeWidth)->setAlignment(Qt::AlignCenter);
        addEbox(tag(first + 4, QStringLiteral("S8")), EndLeft, top, DateWidth);
    }

    layoutCommon(FormWidth, FormHeight);
    // The keys before the controller's. F2 and F6 act on the text field they are typed in
    // (in a tax choice they go on to the controller); F6 with a picked customer goes on as
    // Return. The change and stops keys have the two buttons the base does not make.
    auto inEbox = [this](const QObject *f) { return eboxIndex(f) >= 0; };
    // F2 and F6 carry the inEbox condition, so they act only in a text box; F2 deletes the line of
    // that box and zeroes the key so nothing else handles it.
    m_keys = FunctionKeys({
        {Qt::Key_F2, QString(),
         [this](int &key, const QObject *f) {
             deleteRec(eboxIndex(f));
             key = 0;
         },
         inEbox},
        {Qt::Key_F5, QString(), [this] { openPatternMaster(); }},
        {Qt::Key_F6, QString(), [this](int &key, const QObject *f) { lookupInField(eboxIndex(f), key); }, inEbox},
        {Qt::Key_F7, u"臨時変更(F7)"_qs, [this] { openChanges(); }},
        {Qt::Key_F8, u"留守止め(F8)"_qs, [this] { openStops(); }},
        {Qt::Key_F10, QString(), [this] { bureaucrat().Action(EntryAction::Register); }},
    });
    // ownButtons[0] and [1] are the buttons for the F7 and F8 entries, the only ones with
    // captions.
    const std::vector<QPushButton *> ownButtons = m_keys.makeButtons(this);
    ownButtons[0]->setObjectName(QStringLiteral("changesButton"));
    ownButtons[1]->setObjectName(QStringLiteral("stopsButton"));
    for (QPushButton *button : ownButtons)
        button->setFocusPolicy(Qt::NoFocus);

    // The buttons in the order of their keys; there is no record browser here.
    constexpr int Places = 7;
    static const char16_t *const captions[Places] = {u"ﾒﾆｭｰに戻る(Esc)", u"クリア(F1)", u"削除(F2)", u"一覧(F6)",
                                                     nullptr, nullptr, u"保存(F10)"};
    // Command index at each place; -1 and -2 the change and stops buttons.
    static const int order[Places] = {0, 1, 3, 4, -1, -2, 2};
    // Seven equal buttons with 60 between them: (13560 - 240 - 360) / 7 = 1851 wide, each placed
    // at 120 + place * 1911, the last ending at 13437.
    const int buttonWidth = (FormWidth - 240 - (Places - 1) * 60) / Places;
    for (int place = 0; place < Places; ++place) {
        // Place 2 shows Command(3), place 3 Command(4) and place 6 Command(2); -1 maps to
        // ownButtons[0] and -2 to ownButtons[1]. The captions belong to the places, so the own
        // buttons at places 4 and 5 keep the captions FunctionKeys gave them.
        QPushButton *button = order[place] >= 0 ? Command(order[place]) : ownButtons[static_cast<size_t>(-order[place] - 1)];
        if (captions[place])
            button->setText(QString::fromUtf16(captions[place]));
        placeTwips(button, 120 + place * (buttonWidth + 60), FormHeight - 570, buttonWidth, 450);
    }
    Bar()->hide();

    bureaucrat().formLoad(26, 21, 5, false);
    for (int k = 0; k < Lines; ++k) {
        // Stored values from 1, as in every choice list: typing 1 chooses "有".
        cbox(k)->addItem(QStringLiteral("有"), 1);
        cbox(k)->addItem(QStringLiteral("無"), 2);
        cbox(k)->setCurrentIndex(0);
    }
    // After the controller's filter, so these keys of the confirm box come here first.
    RecField()->installEventFilter(this);
    // The screen opens in view mode with the cursor in the customer code.
    mode()->setText(mBureaucrat::modeCaption(RecordMode::View));
    ebox(0)->setFocus();
}

// The pattern master window is closed together with this screen.
RondoPat_frm::~RondoPat_frm()
{
    if (m_patternMaster)
        m_patternMaster->close();
}

void RondoPat_frm::alert(const QString &text)
{
    ShowAlert(text, context().settings, this);
}

void RondoPat_frm::focusBox(QLineEdit *box)
{
    SelectAllText(box);
}

// The typed customer code as a number; the checks below treat values of 0 or less as no customer.
long long RondoPat_frm::customerCode() const
{
    return TypedCode(ebox(0)->text());
}

// Text box 1 + 4k to 4 + 4k belong to line k, e.g. box 6 gives (6 - 1) / 4 = 1; box 0 and anything
// beyond the lines give -1.
int RondoPat_frm::lineOfEbox(int index)
{
    return index >= 1 && index <= 4 * Lines ? (index - 1) / 4 : -1;
}

// Maps the controller's current item to a text box: item 7 is line (7 - 1) / 5 = 1, offset 1 (the
// tax choice), so it returns product box 5. Items outside the lines give the customer box 0.
int RondoPat_frm::currentEbox()
{
    const int item = bureaucrat().currentItem();
    if (item <= 0 || item > 5 * Lines)
        return 0;
    const int line = (item - 1) / 5;
    switch ((item - 1) % 5) {
    case 0:
    case 1:
        return 1 + 4 * line; // the product, also for the tax choice
    case 2:
        return 2 + 4 * line;
    case 3:
        return 3 + 4 * line;
    default:
        return 4 + 4 * line;
    }
}

// Empties every box and label and selects the first tax choice, or none when a combo has no items
// yet.
void RondoPat_frm::clearDisplay()
{
    for (int i = 0; i < eboxCount(); ++i)
        ebox(i)->clear();
    for (int k = 0; k < Lines; ++k)
        cbox(k)->setCurrentIndex(cbox(k)->count() > 0 ? 0 : -1);
    for (QLabel *label : m_header)
        label->clear();
    m_stopLabel->clear();
    for (int k = 0; k < Lines; ++k) {
        m_productName[k]->clear();
        m_price[k]->clear();
        for (QLabel *label : m_days[k])
            label->clear();
    }
    // Price level 0 until a customer is read; ReadProduct takes it to choose the price.
    m_priceLevel = 0;
}

// Reads the code before the Clear action empties the box, then refills everything from the
// customer record and the stored lines. An unknown customer leaves the screen cleared.
void RondoPat_frm::ShowCustomerContracts()
{
    const long long code = customerCode();
    bureaucrat().Action(EntryAction::Clear);
    Database &db = context().YearDatabase;
    const std::optional<DeliveryContracts::Customer> customer = DeliveryContracts::ReadCustomer(db, code);
    if (!customer)
        return;
    // Runs before ShownLines so that the lines read below include what it adds.
    DeliveryContracts::AddPlaceholderIfNoLines(db, code);

    // The box is rewritten from the numeric code, not from the typed text.
    ebox(0)->setText(TrimStr(code));
    m_header[Name]->setText(customer->Namae);
    m_header[PostalCode]->setText(customer->Yubin);
    m_header[Phone]->setText(customer->Tel);
    m_header[Fax]->setText(customer->Fax);
    m_header[District]->setText(customer->districtName);
    m_header[Address1]->setText(customer->Addr1);
    m_header[Address2]->setText(customer->Addr2);
    m_header[Collection]->setText(DeliveryContracts::CollectionMethodName(customer->Shicode));
    m_header[ClosingDay]->setText(TrimStr(customer->Sime));
    m_header[Route]->setText(FormatPicture(customer->Seikyu, QStringLiteral("##,###,###")));
    m_priceLevel = customer->RCode;
    showStop();
    // A price level problem is only reported; the lines are still shown.
    const QString levelProblem = DeliveryContracts::PriceLevelProblem(m_priceLevel);
    if (!levelProblem.isEmpty())
        alert(levelProblem);

    const std::vector<DeliveryContracts::Line> lines = DeliveryContracts::ShownLines(db, code);
    for (size_t k = 0; k < lines.size(); ++k) {
        const DeliveryContracts::Line &l = lines[k];
        const int line = static_cast<int>(k);
        // Digit codes without their leading zeros; any other code as stored.
        productBox(line)->setText(StripLeadingZeros(l.HinCode));
        SelectComboByData(taxBox(line), DeliveryContracts::TaxChoiceOf(l.ZeiFlag));
        // Pattern code 0 is shown as an empty box.
        patternBox(line)->setText(l.PatCode == 0 ? QString() : TrimStr(l.PatCode));
        startBox(line)->setText(ContractPeriod::StartOf(l.Keiyaku));
        endBox(line)->setText(ContractPeriod::EndOf(l.Keiyaku));
        ShowLineProduct(line);
        ShowLinePattern(line);
    }
}

// Shows name and price for a line's product. An unknown product leaves the labels as they were; a
// product without a price shows an empty price.
void RondoPat_frm::ShowLineProduct(int line)
{
    if (!HasText(productBox(line)->text()))
        return;
    // With no customer code the price level is unknown, so the whole screen is cleared instead.
    if (!HasText(ebox(0)->text())) {
        bureaucrat().Action(EntryAction::Clear);
        return;
    }
    const std::optional<DeliveryContracts::Product> product =
        DeliveryContracts::ReadProduct(context().YearDatabase, productBox(line)->text(), m_priceLevel);
    if (!product)
        return;
    m_productName[line]->setText(product->name);
    m_price[line]->setText(product->price ? FormatPicture(*product->price, PricePicture) : QString());
}

// Fills the seven day cells from the pattern's stored quantity text and puts their total in the
// eighth cell, e.g. 1,1,1,1,1,2,0 gives 7. An unknown pattern leaves the cells unchanged.
void RondoPat_frm::ShowLinePattern(int line)
{
    if (!HasText(patternBox(line)->text()))
        return;
    const std::optional<QString> kohaiType =
        DeliveryPatterns::PatternKohaiType(context().YearDatabase, TypedCode(patternBox(line)->text()));
    if (!kohaiType)
        return;
    const DeliveryPatterns::WeekQuantities q = DeliveryPatterns::Quantities(*kohaiType);
    int sum = 0;
    for (int d = 0; d < 7; ++d) {
        m_days[line][d]->setText(FormatRight(q[d], QStringLiteral("##")));
        sum += q[d];
    }
    m_days[line][7]->setText(TrimStr(sum));
}

// Lets ContractPeriod complete or correct the two dates and writes both back even when refused;
// refused alerts with the line's mark and puts the cursor on the offending date. Returns false
// only when refused.
bool RondoPat_frm::CompleteContractEnd(int line)
{
    const ContractPeriod::Completion c = ContractPeriod::CompleteContractEnd(startBox(line)->text(), endBox(line)->text());
    startBox(line)->setText(c.start);
    endBox(line)->setText(c.end);
    if (c.outcome != ContractPeriod::Completion::Refused)
        return true;
    alert(Marks.mid(line, 1) + QStringLiteral("の") + c.problem.message);
    focusBox(c.problem.field == ContractPeriod::PeriodProblem::End ? endBox(line) : startBox(line));
    return false;
}

// Shows the next delivery stop from the start of the billing period the office is working on, or
// clears the label when there is none.
void RondoPat_frm::showStop()
{
    const long long code = customerCode();
    Database &db = context().YearDatabase;
    const OperatingSettings &settings = context().settings;
    // The billing month the office works on, by the customer's closing day, in the store's year.
    const int closingDay = CodeLookups::CustomerClosingDay(db, code);
    // The period follows the customer's closing day: the working month is found from today and
    // that day, then its billing period.
    const ListPeriod period = BillingMonthPeriod(settings, WorkingMonth(m_today, closingDay), closingDay);
    const std::optional<DeliveryStop> stop = NextStop(db, static_cast<int>(code), period.start);
    if (!stop) {
        m_stopLabel->clear();
        return;
    }
    QString productName;
    if (!stop->product.isEmpty()) {
        const QString n = CodeLookups::ProductShortName(context().YearDatabase, stop->product);
        // A product code the lookup does not find shows no name rather than the NoMatch value.
        productName = n == CodeLookups::NoMatch ? QString() : n.trimmed();
    }
    // A caption with years and a product's name may be long: smaller rather than cut.
    SetFittedText(m_stopLabel, StopCaption(*stop, productName, settings));
}

// The customer code for the modal screens, as int. A code of 0 or less or one not in the store
// alerts and focuses the customer box.
std::optional<int> RondoPat_frm::windowCustomer()
{
    const long long code = customerCode();
    if (code <= 0 || !DeliveryContracts::CustomerExists(context().YearDatabase, code)) {
        alert(QStringLiteral("戸配先コードを入力してください。"));
        focusBox(ebox(0));
        return std::nullopt;
    }
    return static_cast<int>(code);
}

void RondoPat_frm::openStops()
{
    const std::optional<int> code = windowCustomer();
    if (!code)
        return;
    // Modal: ExecReturningFocus returns when the stops screen closes.
    RondoRusu_frm stops(services(), *code, m_slips, this);
    ScaleForm(&stops, context().settings);
    ExecReturningFocus(stops);
    // The stops may have changed, so the stop label is read again; a store error is only reported.
    try {
        showStop();
    } catch (const StoreError &e) {
        alert(e.description());
    }
}

// Same customer check as openStops; nothing on this screen is redrawn afterwards.
void RondoPat_frm::openChanges()
{
    const std::optional<int> code = windowCustomer();
    if (!code)
        return;
    RondoRinji_frm changes(services(), *code, m_dayLines, this);
    ScaleForm(&changes, context().settings);
    ExecReturningFocus(changes);
}

// Checks the customer, then all line entries, before writing; each failure alerts, focuses the
// reported field and returns false with nothing written.
bool RondoPat_frm::save(bool clearAfter)
{
    Database &db = context().YearDatabase;
    if (const auto problem = DeliveryContracts::CheckCustomer(db, ebox(0)->text())) {
        alert(problem->message);
        focusBox(ebox(0));
        return false;
    }
    const long long code = customerCode();

    DeliveryContracts::Entries entries;
    for (int k = 0; k < Lines; ++k) {
        entries[k].product = productBox(k)->text();
        entries[k].taxChoice = ComboItemData(taxBox(k));
        entries[k].pattern = patternBox(k)->text();
        entries[k].start = startBox(k)->text();
        entries[k].end = endBox(k)->text();
    }
    // problem->line counts from 1, so 1 is subtracted to get the line index.
    if (const auto problem = DeliveryContracts::CheckEntries(db, entries)) {
        alert(problem->message);
        const int k = problem->line - 1;
        using P = DeliveryContracts::EntryProblem;
        switch (problem->field) {
        case P::Product:
            focusBox(productBox(k));
            break;
        case P::Tax:
            taxBox(k)->setFocus();
            break;
        case P::Pattern:
            focusBox(patternBox(k));
            break;
        case P::Start:
            focusBox(startBox(k));
            break;
        case P::End:
            focusBox(endBox(k));
            break;
        case P::Customer:
            focusBox(ebox(0));
            break;
        }
        return false;
    }

    // A store error goes up to the controller, which tells the operator; the transaction has
    // then left the stored lines as they were.
    DeliveryContracts::RewriteCustomerLines(db, code, DeliveryContracts::LinesFromEntries(entries));
    // Register passes true and SRegister false; only Register clears the screen after writing.
    if (clearAfter)
        bureaucrat().Action(EntryAction::Clear);
    return true;
}

bool RondoPat_frm::Register(RecordMode aMode)
{
    (void)aMode; // every save rewrites all lines of the customer
    return save(true);
}

bool RondoPat_frm::SRegister(RecordMode aMode)
{
    (void)aMode;
    return save(false);
}

// Deletes the line of text box index after a yes/no question with the product's name. Beeps and
// returns false when the box is not in a line, the line has no product or the customer is not
// stored.
bool RondoPat_frm::deleteRec(int index)
{
    const int line = lineOfEbox(index);
    if (line < 0 || !HasText(productBox(line)->text())) {
        QApplication::beep();
        return false;
    }
    const long long code = customerCode();
    Database &db = context().YearDatabase;
    if (!DeliveryContracts::CustomerExists(db, code)) {
        QApplication::beep();
        return false;
    }
    const QString name = m_productName[line]->text();
    if (!AskYesNo(name + QStringLiteral("を削除しますか？"), QStringLiteral("はい"), QStringLiteral("いいえ"),
                  context().settings, this))
        return false;
    // The product code is trimmed and turned into its stored key; a store error is alerted and the
    // screen is left unchanged.
    try {
        DeliveryContracts::DeleteProductLines(db, code, ProductCodeKey(productBox(line)->text().trimmed()));
    } catch (const StoreError &e) {
        alert(QStringLiteral("削除できませんでした。") + u'\n' + e.description());
        return false;
    }
    // Shows the customer again, so the deleted line disappears.
    ShowCustomerContracts();
    return true;
}

bool RondoPat_frm::deleteRec()
{
    // The button: the line under the cursor. The screen shows the customer again itself, so
    // the controller must not clear it afterwards.
    deleteRec(currentEbox());
    return false;
}

// Only one pattern master is created; later calls show it again and bring it to the front.
void RondoPat_frm::openPatternMaster()
{
    if (!m_patternMaster) {
        m_patternMaster = new RondoPatM_frm(services());
        // Made without a parent, so it is its own window, and it is deleted when closed.
        m_patternMaster->setAttribute(Qt::WA_DeleteOnClose);
        ScaleForm(m_patternMaster, context().settings);
        m_patternMaster->show();
        // Placed once shown, when its frame is known.
        PlaceBeside(m_patternMaster, this);
    }
    m_patternMaster->show();
    m_patternMaster->raise();
    m_patternMaster->activateWindow();
}

// F6 in a text box. In the customer box a picked customer is shown and KeyCode becomes Return,
// otherwise 0. In a product or pattern box a pick is put into the box; date boxes have no list.
// KeyCode is 0 after any line box.
void RondoPat_frm::lookupInField(int index, int &KeyCode)
{
    QLineEdit *box = ebox(index);
    if (index == 0) {
        // The customer list is filtered by the class set in the constructor.
        const std::optional<QString> picked = services().lookup(QStringLiteral("Tor"), TrimStr(context().settings.CustomerClass));
        box->setFocus();
        if (!picked) {
            KeyCode = 0;
            return;
        }
        box->setText(*picked);
        ShowCustomerContracts();
        KeyCode = Qt::Key_Return;
        return;
    }
    // Only reached for line boxes, so line is 0 or more here.
    const int line = lineOfEbox(index);
    std::optional<QString> picked;
    if (box == productBox(line))
        picked = services().lookup(QStringLiteral("Hin"));
    else if (box == patternBox(line))
        picked = services().lookupPattern();
    if (picked)
        box->setText(*picked);
    focusBox(box);
    KeyCode = 0;
}

// Runs the function keys first; a handled key or one other than Return or Down ends here. Every
// failed check alerts and zeroes KeyCode so the cursor stays in the field.
void RondoPat_frm::eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    try {
        if (m_keys.dispatch(KeyCode, ebox(Index)) || !isForward(KeyCode))
            return;

        // A valid customer code shows the customer; the key then goes on unchanged.
        if (Index == 0) {
            if (const auto problem = DeliveryContracts::CheckCustomer(context().YearDatabase, ebox(0)->text())) {
                alert(problem->message);
                focusBox(ebox(0));
                KeyCode = 0;
                return;
            }
            ShowCustomerContracts();
            return;
        }
        const int line = lineOfEbox(Index);
        QLineEdit *box = ebox(Index);
        // Product box: the code is checked against the store with its 1-based line number, then
        // name and price are shown.
        if (box == productBox(line)) {
            // A blank product is no line: the cursor may pass it to reach the next line.
            if (!HasText(box->text()))
                return;
            if (const auto problem = DeliveryContracts::CheckProduct(context().YearDatabase, line + 1, box->text())) {
                alert(problem->message);
                focusBox(box);
                KeyCode = 0;
                return;
            }
            ShowLineProduct(line);
        } else if (box == patternBox(line)) {
            // Pattern box: a line without product and pattern is skipped, a product without a
            // pattern is refused, and a checked pattern shows its day quantities.
            if (!HasText(box->text()) && !HasText(productBox(line)->text()))
                return;
            if (!HasText(box->text())) {
                alert(Marks.mid(line, 1) + QStringLiteral("のパターンコードを入力してください。"));
                focusBox(box);
                KeyCode = 0;
                return;
            }
            if (const auto problem = DeliveryContracts::CheckPattern(context().YearDatabase, line + 1, box->text())) {
                alert(problem->message);
                focusBox(box);
                KeyCode = 0;
                return;
            }
            ShowLinePattern(line);
        } else if (box == startBox(line)) {
            if (!CompleteContractEnd(line))
                KeyCode = 0;
        } else if (box == endBox(line)) {
            // End box: an empty end passes even when CheckPeriod reports a problem; only a typed
            // end is refused.
            const auto problem = ContractPeriod::CheckPeriod(startBox(line)->text(), box->text());
            if (HasText(box->text()) && problem) {
                alert(Marks.mid(line, 1) + QStringLiteral("の") + problem->message);
                focusBox(problem->field == ContractPeriod::PeriodProblem::End ? box : startBox(line));
                KeyCode = 0;
            }
        }
    } catch (const StoreError &e) {
        alert(e.description());
        KeyCode = 0;
    }
}

// Only the extra function keys act in a tax choice; F2 and F6 are refused there by inEbox.
void RondoPat_frm::cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    m_keys.dispatch(KeyCode, cbox(Index));
}

// Watches the confirm box: F10 registers and clears after a successful save, Esc closes the
// screen, and both keys are consumed. Other events go to the base filter.
bool RondoPat_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RecField() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10) {
            if (bureaucrat().Action(EntryAction::Register))
                bureaucrat().Action(EntryAction::Clear);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            bureaucrat().Action(EntryAction::Close);
            return true;
        }
    }
    return EntryForm::eventFilter(watched, event);
}

// The list button acts as F6 in the current text box. A picked customer turns the key into Return,
// which is then given to the controller as if typed in that box.
void RondoPat_frm::listButtonClicked()
{
    int key = Qt::Key_F6;
    const int index = currentEbox();
    lookupInField(index, key);
    if (key == Qt::Key_Return)
        bureaucrat().eboxKeyDown(index, key, Qt::NoModifier);
}
