/*
 * Edits the single company row of the Com table in an entry form. The constructor builds the form:
 * text fields in the order of the Ebox enum, combos in the order of Cbox, and hidden rate fields.
 * It fills the fixed lists and calls Display. Display copies the first row into the fields and
 * keeps the hidden rates in members so they are written back unchanged. Leaving a field with a key
 * checks it. Leaving the fiscal start checks it and fills the month boxes and the period end,
 * whether the operator leaves by key or by mouse. F10 and the save button both run saveAndClose.
 * That calls Register, which validates, builds a CompanyRecord, saves it and shows the stored
 * values, or points at the field the save refused.
 */
#include "masters/screens/Kaisya_frm.h"

#include "framework/ChoiceLists.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/ComboFill.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/TypedNumbers.h"
#include "masters/CompanyMaster.h"
#include "masters/EntryChecks.h"
#include "masters/screens/MasterFields.h"
#include "store/Normalisers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int WindowWidth = 11400;
constexpr int LeftLabel = 240;
constexpr int LeftBox = 1800;
constexpr int RightLabel = 6100;
constexpr int RightBox = 7700;
constexpr int FirstRow = 720;
// Layout positions in the units placeTwips takes; rows are RowPitch apart, starting at FirstRow.
constexpr int RowPitch = 400;

const QString TermPicture = u"###"_qs;
const QString DayPicture = u"##"_qs;
const QString RatePicture = u"##0.00"_qs;
const QString TaxRatePicture = u"#0.00"_qs;

int row(int n)
{
    // For example, row(3) is 720 + 3 × 400 = 1920.
    return FirstRow + n * RowPitch;
}

QString tag(int position, const QString &rest)
{
    // Prefixes the position as two digits: tag(5, u"S20") gives "05_S20", and tag(17, ...) gives
    // "17_...".
    return QStringLiteral("%1_").arg(position, 2, 10, QLatin1Char('0')) + rest;
}

// The company's whole-number fields: label, range and picture.
struct NumberRule
{
    int box;
    const char16_t *label;
    long long min;
    long long max;
    const QString *picture;
};

// Only these three boxes have a range check; refuseNumber lets every other index through.
const NumberRule NumberRules[] = {
    {Kaisya_frm::TermBox, u"会計期", Int16Min, Int16Max, &TermPicture},
    {Kaisya_frm::ClosingDayBox, u"請求締日", 0, 31, &DayPicture},
    {Kaisya_frm::PaymentDayBox, u"支払日", Int16Min, Int16Max, &DayPicture},
};

// Characters 5-6 of a yyyymmdd text: its month as the boxes show it.
QString monthOf(const QString &yyyymmdd)
{
    // For an eight-character text this is characters 5 and 6; a shorter text gives fewer
    // characters or none.
    return yyyymmdd.trimmed().mid(4, 2);
}

} // namespace

Kaisya_frm::Kaisya_frm(ScreenServices &services, QWidget *parent)
    : EntryForm(services, parent)
{
    // A window of its own also when the menu is given as its parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(u"会社マスター"_qs);
    AddTitleLabel(this, u"会社マスター"_qs, 240, 150, 4000);

    // These eight rows are created first, so their boxes take indices CompanyBox through
    // Address2Box, in the same order as the texts array in Display and the fields array in
    // Register.
    const struct { const char16_t *label; const char16_t *tag; int width; } left[] = {
        {u"会社名", u"00_S20", 3300},   {u"店名", u"01_S20", 3300},      {u"会社名略称", u"02_S10", 1800},
        {u"電話番号", u"03_S12", 1900}, {u"ﾌｧｯｸｽ番号", u"04_S12", 1900}, {u"郵便番号", u"05_S8", 1300},
        {u"住所１", u"06_S30", 4100},   {u"住所２", u"07_S30", 4100},
    };
    for (int i = 0; i < 8; ++i) {
        addLabel(QString::fromUtf16(left[i].label), LeftLabel, row(i) + 30, LeftBox - LeftLabel - 60);
        addEbox(QString::fromUtf16(left[i].tag), LeftBox, row(i), left[i].width);
    }

    // The month boxes are read-only and take no focus. Display, CheckFiscalStart and Register fill
    // them, and Register reads the start month back as sTuki.
    auto monthBox = [this](int y) {
        auto *box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        placeTwips(box, RightBox + 1300, y, 450, 330);
        addLabel(u"月"_qs, RightBox + 1800, y + 30, 300);
        return box;
    };
    addLabel(u"会計期"_qs, RightLabel, row(0) + 30, 1500);
    addEbox(u"08_N###"_qs, RightBox, row(0), 600);
    addLabel(u"期"_qs, RightBox + 650, row(0) + 30, 300);
    addLabel(u"開始会計期間"_qs, RightLabel, row(1) + 30, 1500);
    addEbox(u"09_S8"_qs, RightBox, row(1), 1200);
    m_startMonth = monthBox(row(1));
    addLabel(u"終了会計期間"_qs, RightLabel, row(2) + 30, 1500);
    addEbox(u"10_S8"_qs, RightBox, row(2), 1200);
    m_endMonth = monthBox(row(2));
    addLabel(u"請求締日"_qs, RightLabel, row(3) + 30, 1500);
    addEbox(u"11_N##"_qs, RightBox, row(3), 500);
    addLabel(u"日"_qs, RightBox + 550, row(3) + 30, 300);
    addLabel(u"支払日"_qs, RightLabel, row(4) + 30, 1500);
    addEbox(u"12_N##"_qs, RightBox, row(4), 500);
    addLabel(u"日"_qs, RightBox + 550, row(4) + 30, 300);

    // The rates have fields of their own that this window never shows.
    for (int k = 0; k < 5; ++k)
        addEbox(tag(17 + k, u"N##0.00"_qs), LeftBox + k * 900, row(8), 800);
    addEbox(u"22_N#0.00"_qs, LeftBox + 4500, row(8), 700);

    // The four accounts that customers pay into.
    const int tableTop = row(9) + 120;
    addLabel(u"振込先銀行"_qs, 600, tableTop + 30, 3200);
    addLabel(u"振込先銀行支店"_qs, 3900, tableTop + 30, 3200);
    addLabel(u"預金種類"_qs, 7200, tableTop + 30, 1400);
    addLabel(u"口座番号"_qs, 8700, tableTop + 30, 1800);
    for (int r = 0; r < 4; ++r) {
        const int y = tableTop + (r + 1) * RowPitch;
        addLabel(QString::number(r + 1), LeftLabel, y + 30, 300);
        // Each account row takes three text fields, with tags 23, 24 and 26 for the first row. Tag
        // 25 is its deposit-kind combo, added below.
        addEbox(tag(23 + 4 * r, u"S20"_qs), 600, y, 3200);
        addEbox(tag(24 + 4 * r, u"S20"_qs), 3900, y, 3200);
        addEbox(tag(26 + 4 * r, u"S10"_qs), 8700, y, 1800);
    }
    const struct { const char16_t *label; const char16_t *tag; } choices[] = {
        {u"税額通知", u"13*"}, {u"端数処理ﾀｲﾌﾟ", u"14*"}, {u"端数処理", u"15*"}, {u"日付の設定", u"16*"}};
    for (int i = 0; i < 4; ++i) {
        addLabel(QString::fromUtf16(choices[i].label), RightLabel, row(5 + i) + 30, 1500);
        addCbox(QString::fromUtf16(choices[i].tag), RightBox, row(5 + i), 1800);
    }
    for (int r = 0; r < 4; ++r)
        addCbox(QString::number(25 + 4 * r), 7200, tableTop + (r + 1) * RowPitch, 1400);

    // The reduced rate (the standard rate stays hidden above) and the invoice registration number.
    const int taxTop = tableTop + 5 * RowPitch + 120;
    addLabel(u"軽減税率"_qs, LeftLabel, taxTop + 30, LeftBox - LeftLabel - 60);
    addEbox(u"39_N#0.00"_qs, LeftBox, taxTop, 700);
    addLabel(u"%"_qs, LeftBox + 750, taxTop + 30, 300);
    addLabel(u"登録番号"_qs, RightLabel, taxTop + 30, 1500);
    addEbox(u"40_S14"_qs, RightBox, taxTop, 2100);

    // Direct debit: the consignor, then the account the debits are collected into.
    const int debitTop = taxTop + RowPitch + 120;
    addLabel(u"口座振替"_qs, LeftLabel, debitTop + 30, 1500);
    addLabel(u"委託者コード"_qs, LeftLabel, debitTop + RowPitch + 30, LeftBox - LeftLabel - 60);
    addEbox(u"41_S10"_qs, LeftBox, debitTop + RowPitch, 1500);
    addLabel(u"委託者名"_qs, 3500, debitTop + RowPitch + 30, 1100);
    addEbox(u"42_S40"_qs, 4600, debitTop + RowPitch, 5400);
    const int bankRow = debitTop + 2 * RowPitch;
    // The Ebox enum puts the fields this row adds between ConsignorNameBox and DebitNumberBox.
    addBankRow(u"引落先銀行"_qs, 43, LeftLabel, LeftBox, RightLabel, bankRow);
    const int accountRow = debitTop + 3 * RowPitch;
    addLabel(u"口座番号"_qs, RightLabel, accountRow + 30, RightBox - RightLabel - 60);
    addEbox(u"48_S7"_qs, RightBox, accountRow, 1200);
    addLabel(u"預金種類"_qs, LeftLabel, accountRow + 30, LeftBox - LeftLabel - 60);
    // This is the ninth combo created, which makes it DebitKindList, that is DepositList + 4.
    addCbox(u"47"_qs, LeftBox, accountRow, 1300);

    // The window's height comes from the last row, plus room for the command buttons.
    const int height = accountRow + RowPitch + 1560;
    layoutCommon(WindowWidth, height);
    // This window saves and closes; it has no clear, no delete button and one record.
    Command(1)->hide();
    Command(3)->hide();
    Command(4)->hide();
    Bar()->hide();
    const int buttonTop = height - 120 - 450;
    placeTwips(Command(0), 120, buttonTop, 2400, 450);
    // With the other commands hidden, the two remaining buttons are placed in the bottom corners.
    placeTwips(Command(2), WindowWidth - 120 - 2400, buttonTop, 2400, 450);
    // F10 (and its button) saves and closes; F1 clears nothing, the one record stays shown.
    m_keys = FunctionKeys({
        {Qt::Key_F1, QString(), [] {}},
        {Qt::Key_F10, QString(), [this] { saveAndClose(); }},
    });
    // Drops the button's earlier click handlers, so a click takes the same F10 path as the key.
    disconnect(Command(2), &QPushButton::clicked, nullptr, nullptr);
    connect(Command(2), &QPushButton::clicked, this, [this] { m_keys.press(Qt::Key_F10); });

    bureaucrat().formLoad(49, 40, 9, false);
    FillFixedList(cbox(TaxNoticeList), ChoiceLists::TaxNoticeList());
    FillFixedList(cbox(FractionUnitList), ChoiceLists::FractionUnitList());
    FillFixedList(cbox(RoundingList), ChoiceLists::RoundingList());
    FillFixedList(cbox(DateStyleList), ChoiceLists::DateStyleList());
    for (int r = 0; r < 4; ++r)
        FillFixedList(cbox(DepositList + r), ChoiceLists::DepositKindList());
    FillFixedList(cbox(DebitKindList), ChoiceLists::DepositKindList());
    // Hides the six fields from RateBox to TaxRateBox: the five rates and the standard tax rate.
    for (int i = RateBox; i <= TaxRateBox; ++i)
        bureaucrat().setVisibleFalse(u"E"_qs, i);

    bureaucrat().setRecordMode(RecordMode::Edit);
    Display();
    ebox(CompanyBox)->setFocus();
}

void Kaisya_frm::Display()
{
    Recordset rs(context().YearDatabase, u"SELECT * FROM Com"_qs);
    // With no row the fields keep what they hold; otherwise only the first row returned is shown.
    if (rs.eof())
        return;
    auto text = [&rs](const QString &field) { return NullToEmpty(rs.field(field)); };
    const char16_t *const texts[] = {u"Kaisya", u"Tenmei", u"Ryaku", u"Tel", u"Fax", u"Yubin", u"Addr1", u"Addr2"};
    for (int i = CompanyBox; i <= Address2Box; ++i)
        ebox(i)->setText(text(QString::fromUtf16(texts[i])));
    ebox(TermBox)->setText(FormatRight(rs.field(u"Ki"_qs).toInt64(), TermPicture));
    ebox(StartBox)->setText(text(u"SKai"_qs));
    ebox(EndBox)->setText(text(u"EKai"_qs));
    ebox(ClosingDayBox)->setText(FormatRight(rs.field(u"Sime"_qs).toInt64(), DayPicture));
    ebox(PaymentDayBox)->setText(FormatRight(rs.field(u"SDate"_qs).toInt64(), DayPicture));
    SelectComboByData(cbox(TaxNoticeList), rs.field(u"Zeituuchi"_qs).toInt());
    SelectComboByData(cbox(FractionUnitList), rs.field(u"HsuType"_qs).toInt());
    SelectComboByData(cbox(RoundingList), rs.field(u"Hsu"_qs).toInt());
    SelectComboByData(cbox(DateStyleList), rs.field(u"Hiz"_qs).toInt());
    for (int k = 0; k < 5; ++k) {
        // The exact values are kept in members; the boxes show only two decimal places, and
        // Register saves the members, not the box text.
        m_rates[k] = rs.field(u"Kake"_qs + QString::number(k + 1)).toCurrency();
        ebox(RateBox + k)->setText(FormatRight(m_rates[k], RatePicture));
    }
    m_taxRate = rs.field(u"Zeiritu"_qs).toCurrency();
    ebox(TaxRateBox)->setText(FormatRight(m_taxRate, TaxRatePicture));
    ebox(ReducedRateBox)->setText(FormatRight(rs.field(u"KeigenZeiritu"_qs).toCurrency(), TaxRatePicture));
    ebox(RegistrationBox)->setText(text(u"TorokuNo"_qs).trimmed());
    for (int r = 0; r < 4; ++r) {
        const QString n = QString::number(r + 1);
        ebox(BankBox + 3 * r)->setText(text(u"Bank"_qs + n));
        ebox(BankBox + 3 * r + 1)->setText(text(u"Mise"_qs + n));
        ebox(BankBox + 3 * r + 2)->setText(text(u"koza"_qs + n));
        SelectComboByData(cbox(DepositList + r), rs.field(u"shurui"_qs + n).toInt());
    }
    const char16_t *const debitColumns[] = {u"FkItaku", u"FkItakuMei", u"FkGinko", u"FkGinkoMei",
                                            u"FkShiten", u"FkShitenMei", u"FkKoza"};
    for (int i = 0; i < 7; ++i)
        ebox(ConsignorBox + i)->setText(text(QString::fromUtf16(debitColumns[i])).trimmed());
    SelectComboByData(cbox(DebitKindList), rs.field(u"FkShurui"_qs).toInt());
    const QString start = ebox(StartBox)->text().trimmed();
    // The month boxes are filled only when the start has exactly 8 characters. The end month is
    // then taken from the end box, whatever its length.
    if (start.size() == 8) {
        m_startMonth->setText(monthOf(start));
        m_endMonth->setText(monthOf(ebox(EndBox)->text()));
    }
}

bool Kaisya_frm::CheckFiscalStart()
{
    // Passes the typed start, the fiscal year from the settings and the closing day, read as a
    // typed code.
    const FiscalStartCheck check = ::CheckFiscalStart(ebox(StartBox)->text(), context().settings.FiscalYear,
                                                      TypedCode(ebox(ClosingDayBox)->text()));
    if (RefuseField(ebox(StartBox), check.message(), context().settings, this))
        return false;
    // Zero-padded to two digits; for example, month 4 shows as "04".
    m_startMonth->setText(QStringLiteral("%1").arg(check.startMonth, 2, 10, QLatin1Char('0')));
    ebox(EndBox)->setText(check.end);
    m_endMonth->setText(QStringLiteral("%1").arg(check.endMonth, 2, 10, QLatin1Char('0')));
    return true;
}

bool Kaisya_frm::refuseNumber(int index)
{
    // Checks only the box whose rule matches the index; any index without a rule returns false.
    for (const NumberRule &r : NumberRules) {
        if (r.box != index)
            continue;
        QLineEdit *box = ebox(r.box);
        // Checks the text against the rule's label, range and picture; the closing day must lie
        // between 0 and 31.
        return RefuseField(box, CheckWholeNumber(box->text(), QString::fromUtf16(r.label), r.min, r.max, *r.picture),
                           context().settings, this);
    }
    return false;
}

bool Kaisya_frm::refuseReducedRate()
{
    return RefuseField(ebox(ReducedRateBox), CheckAmount(ebox(ReducedRateBox)->text(), u"軽減税率"_qs, TaxRatePicture),
                       context().settings, this);
}

bool Kaisya_frm::refuseRegistrationNumber()
{
    QLineEdit *box = ebox(RegistrationBox);
    const RegistrationNumberCheck check = CheckRegistrationNumber(box->text());
    if (RefuseField(box, check.message(), context().settings, this))
        return true;
    // On success the checked number replaces what was typed, so the box shows the form that is
    // stored.
    box->setText(check.number); // full width shown as it is stored
    return false;
}

bool Kaisya_frm::refuseNumbers()
{
    // Stops at the first refusal, in table order: term, closing day, payment day.
    for (const NumberRule &r : NumberRules)
        if (refuseNumber(r.box))
            return true;
    return false;
}

bool Kaisya_frm::Register(RecordMode aMode)
{
    (void)aMode; // there is one company row: it is always edited
    // Only the numbers and the reduced rate are checked here. The start, the registration number
    // and the debit fields are left to SaveCompany, whose problems are handled below.
    if (refuseNumbers() || refuseReducedRate())
        return false;
    CompanyRecord c;
    QString *const fields[] = {&c.Kaisya, &c.Tenmei, &c.Ryaku, &c.Tel, &c.Fax, &c.Yubin, &c.Addr1, &c.Addr2};
    for (int i = CompanyBox; i <= Address2Box; ++i)
        *fields[i] = ebox(i)->text();
    // The start month comes from its box, so it reflects the last Display, CheckFiscalStart or
    // save.
    c.sTuki = NumToInt(m_startMonth->text());
    c.Ki = NumToInt(ebox(TermBox)->text());
    c.SKai = ebox(StartBox)->text();
    c.EKai = ebox(EndBox)->text();
    c.Sime = NumToInt(ebox(ClosingDayBox)->text());
    c.SDate = NumToInt(ebox(PaymentDayBox)->text());
    c.Zeituuchi = ComboItemData(cbox(TaxNoticeList));
    c.HsuType = ComboItemData(cbox(FractionUnitList));
    c.Hsu = ComboItemData(cbox(RoundingList));
    c.Hiz = ComboItemData(cbox(DateStyleList));
    // The hidden rates go back exactly as Display read them.
    c.Kake = m_rates;
    c.Zeiritu = m_taxRate;
    // A reduced rate that cannot be read as currency is saved as a default Currency.
    c.KeigenZeiritu = NumValCurrency(ebox(ReducedRateBox)->text()).value_or(Currency());
    c.TorokuNo = ebox(RegistrationBox)->text();
    for (int r = 0; r < 4; ++r) {
        c.accounts[r].Bank = ebox(BankBox + 3 * r)->text();
        c.accounts[r].Mise = ebox(BankBox + 3 * r + 1)->text();
        c.accounts[r].koza = ebox(BankBox + 3 * r + 2)->text();
        c.accounts[r].shurui = ComboItemData(cbox(DepositList + r));
    }
    c.FkItaku = ebox(ConsignorBox)->text();
    c.FkItakuMei = ebox(ConsignorNameBox)->text();
    c.debit = TypedBankAccount(*this, DebitBankBox, DebitKindList, DebitNumberBox);

    const CompanySaveResult result = SaveCompany(context().YearDatabase, c, context().settings.FiscalYear);
    if (result.problem) {
        // A Start problem points at the start box, and a Debit problem at the box whose
        // debitFieldOf matches. Any other problem, or a Debit field that matches no box, points at
        // the registration number.
        int box = result.problem->field == CompanyProblem::Start ? StartBox : RegistrationBox;
        if (result.problem->field == CompanyProblem::Debit)
            for (int i = ConsignorBox; i <= DebitNumberBox; ++i)
                if (debitFieldOf(i) == result.problem->debitField)
                    box = i;
        RefuseField(ebox(box), result.problem->message, context().settings, this);
        return false;
    }
    // The debit fields as stored (half-width katakana, the number with its leading zeros).
    const CompanyRecord &saved = result.saved;
    const QString stored[] = {saved.FkItaku,           saved.FkItakuMei,         saved.debit.bank,
                              saved.debit.bankName,    saved.debit.branch,       saved.debit.branchName,
                              saved.debit.number};
    // The stored order matches the boxes ConsignorBox through DebitNumberBox, so each box shows
    // its normalised value.
    for (int i = 0; i < 7; ++i)
        ebox(ConsignorBox + i)->setText(stored[i]);
    // F10 right after typing the start: the month boxes and the end follow what was stored.
    m_startMonth->setText(QStringLiteral("%1").arg(result.saved.sTuki, 2, 10, QLatin1Char('0')));
    ebox(EndBox)->setText(result.saved.EKai.trimmed());
    m_endMonth->setText(monthOf(result.saved.EKai.trimmed()));
    ebox(RegistrationBox)->setText(result.saved.TorokuNo);
    return true;
}

std::optional<BankField> Kaisya_frm::debitFieldOf(int index)
{
    // Only the seven direct-debit boxes map to a field; any other index gives nothing, so
    // eboxKeyDown skips the bank check.
    switch (index) {
    case ConsignorBox: return BankField::Consignor;
    case ConsignorNameBox: return BankField::ConsignorName;
    case DebitBankBox: return BankField::Bank;
    case DebitBankNameBox: return BankField::BankName;
    case DebitBranchBox: return BankField::Branch;
    case DebitBranchNameBox: return BankField::BranchName;
    case DebitNumberBox: return BankField::Number;
    default: return std::nullopt;
    }
}

void Kaisya_frm::saveAndClose()
{
    // Closes only when the register action succeeds; a refused save keeps the window open on the
    // refused field.
    if (bureaucrat().Action(EntryAction::Register))
        bureaucrat().Action(EntryAction::Close);
}

bool Kaisya_frm::deleteRec()
{
    // Only a message; both buttons lead to the same result, and the row is never deleted.
    QMessageBox box(QMessageBox::NoIcon, QString(), u"会社は削除できません｡"_qs, QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    ExecReturningFocus(box);
    return false;
}

void Kaisya_frm::clearDisplay()
{
    m_startMonth->clear();
    m_endMonth->clear();
}

void Kaisya_frm::eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    // Function keys are handled first; a dispatched key ends the handling.
    if (m_keys.dispatch(KeyCode, ebox(Index)))
        return;
    switch (KeyCode) {
    case Qt::Key_Return:
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Return on an empty company name is swallowed, so the cursor stays; Down and Up still
        // move on.
        if (Index == CompanyBox && KeyCode == Qt::Key_Return && !HasText(ebox(CompanyBox)->text())) {
            KeyCode = 0;
            return;
        }
        if (Index == StartBox) {
            if (!CheckFiscalStart()) {
                KeyCode = 0;
                return;
            }
            // Marks the start as checked, so the focus loss this key causes does not check it
            // again.
            m_startCheckedByKey = true;
        }
        // At most one check applies to any field: the number rules, the reduced rate, the
        // registration number, or a direct-debit field. A refusal zeroes the key so it does not
        // move the cursor.
        if (refuseNumber(Index) || (Index == ReducedRateBox && refuseReducedRate())
            || (Index == RegistrationBox && refuseRegistrationNumber()))
            KeyCode = 0;
        else if (const std::optional<BankField> field = debitFieldOf(Index);
                 field && RefuseBankField(ebox(Index), *field, context().settings, this))
            KeyCode = 0;
        return;
    default:
        return;
    }
}

void Kaisya_frm::cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    // Combos have no checks; only the function keys are dispatched.
    m_keys.dispatch(KeyCode, cbox(Index));
}

void Kaisya_frm::eboxLostFocus(int Index)
{
    // The end month follows the end box each time that box loses focus, including after manual
    // edits.
    if (Index == EndBox) {
        m_endMonth->setText(monthOf(ebox(EndBox)->text()));
        return;
    }
    if (Index != StartBox)
        return;
    // The key already checked the start, so the flag is reset and nothing more is done.
    if (m_startCheckedByKey) {
        m_startCheckedByKey = false;
        return;
    }
    // Left with the mouse: check once the focus change is over, unless the operator is
    // back in the field or the window went.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isActiveWindow() && focusWidget() != ebox(StartBox))
            CheckFiscalStart();
    });
}
