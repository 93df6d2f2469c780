/*
 * Builds and drives the customer master window on top of EntryForm. The constructor lays out the
 * customer fields and a supplier band, hides that band, fills the choice lists and opens the Tor
 * recordset in code order. The entry controller then calls Display to show the current record,
 * Register to save the typed customer, and deleteRec and clearDisplay, while the key and focus
 * hooks check fields as the operator moves: CheckCustomer for the record rules, refuseNumber and
 * refuseNumbers for each number field's range. The methods share three pieces of state: the
 * account label beside the bank code, the last saved district, and the creation order of the
 * fields, which fixes their ebox and cbox indexes.
 */
#include "masters/screens/Deal_frm.h"

#include "framework/ChoiceLists.h"
#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/ComboFill.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "masters/CustomerMaster.h"
#include "masters/screens/MasterFields.h"
#include "store/Normalisers.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace {

// The width goes to layoutCommon; the height there is worked out in the constructor from the rows.
constexpr int WindowWidth = 11400;
constexpr int SupplierHeight = 1200; // the band of the supplier fields
// Left edges of the label and field columns on each side. A label's width is the gap to its field
// less 60, so on the left it is 1740 − 240 − 60 = 1440.
constexpr int LeftLabel = 240;
constexpr int LeftBox = 1740;
constexpr int RightLabel = 6000;
constexpr int RightBox = 7740;
constexpr int FirstRow = 720;
constexpr int RowPitch = 400;

// FormatRight writes numbers with these pictures when Display or a default fills a field; they
// match the N tags of the fields built below, such as "00_N#######" for the code and "20_N##" for
// the rank.
const QString CodePicture = u"#######"_qs;
const QString RankPicture = u"##"_qs;
const QString DayPicture = u"##"_qs;
const QString CreditPicture = u"###,###,##0"_qs;
const QString BankPicture = u"#"_qs;
const QString RoutePicture = u"######"_qs;

// Top of layout row n: row(0) is 720 and row(14) is 720 + 14 × 400 = 6320. Labels sit 30 below
// their field's top.
int row(int n)
{
    return FirstRow + n * RowPitch;
}

// The customer's number fields and the rule each is checked by.
struct NumberBox
{
    int box;
    CustomerNumberField field;
};

// The order here is the order refuseNumbers checks the fields in, so with two bad numbers the code
// is told before the rank, and so on down to the route.
const NumberBox NumberBoxes[] = {
    {Deal_frm::CodeBox, CustomerNumberField::Code},
    {Deal_frm::RankBox, CustomerNumberField::Rank},
    {Deal_frm::ClosingDayBox, CustomerNumberField::ClosingDay},
    {Deal_frm::CollectionDayBox, CustomerNumberField::CollectionDay},
    {Deal_frm::CreditLimitBox, CustomerNumberField::CreditLimit},
    {Deal_frm::BankCodeBox, CustomerNumberField::BankCode},
    {Deal_frm::RouteBox, CustomerNumberField::Route},
};

// A linear search that gives null for a field without a number rule, which refuseNumber then
// treats as nothing to refuse.
const NumberBox *numberBoxOf(int box)
{
    for (const NumberBox &n : NumberBoxes)
        if (n.box == box)
            return &n;
    return nullptr;
}

} // namespace

Deal_frm::Deal_frm(ScreenServices &services, QWidget *parent)
    : EntryForm(services, parent)
{
    // A window of its own also when the menu is given as its parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(u"取引先"_qs);
    AddTitleLabel(this, u"得意先マスター登録"_qs, 240, 150, 5000);
    buildCustomerFields();
    // The supplier band starts 120 below row 14, at 6320 + 120 = 6440. The full height adds the
    // band's 1200 and another 1560, which makes 9200.
    const int supplierTop = row(14) + 120;
    buildSupplierFields(supplierTop);
    const int fullHeight = supplierTop + SupplierHeight + 1560;

    bureaucrat().formLoad(41, 24, 17, true);
    // Customers only: the supplier band is left out and the window loses its height.
    for (int i = CustomerEboxCount; i < eboxCount(); ++i)
        bureaucrat().setVisibleFalse(u"E"_qs, i);
    for (int i = CustomerCboxCount; i < cboxCount(); ++i)
        bureaucrat().setVisibleFalse(u"C"_qs, i);
    // Labels have no index, so they are found by the "supplier" property that buildSupplierFields
    // sets on each one, searching direct children only.
    for (QLabel *label : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (label->property("supplier").toBool())
            label->hide();
    // The window is laid out 1200 shorter than it was built: 9200 − 1200 = 8000, which removes the
    // supplier band's height.
    layoutCommon(WindowWidth, fullHeight - SupplierHeight);

    fillLists();
    // The set is kept in code order; Register and deleteRec requery it so that the scroll bar
    // follows.
    openMyrs(u"SELECT * FROM Tor ORDER BY Code"_qs);

    // The confirmation box runs CheckCustomer before the controller saves; the class and
    // district lists act when they get the focus. (Filters installed after the
    // controller's run first.)
    RecField()->installEventFilter(this);
    // Only the customer's choice fields get the filter, so the class and district FocusIn handling
    // and the Edit caption never act on the hidden supplier lists.
    for (int i = 0; i < CustomerCboxCount; ++i)
        cbox(i)->installEventFilter(this);
    // "画面クリア(F1)" also empties the account label.
    connect(Command(1), &QPushButton::clicked, this, [this] { m_account->clear(); });
    // The cursor starts in the code, the field that leavingRecord treats as the start of a record.
    ebox(CodeBox)->setFocus();
}

void Deal_frm::buildCustomerFields()
{
    // Each left row gets a label 1440 wide at LeftLabel, then the field at LeftBox.
    auto leftField = [this](int n, const QString &label, const QString &tag, int width) {
        addLabel(label, LeftLabel, row(n) + 30, LeftBox - LeftLabel - 60);
        return addEbox(tag, LeftBox, row(n), width);
    };
    auto rightLabel = [this](int n, const QString &label) {
        addLabel(label, RightLabel, row(n) + 30, RightBox - RightLabel - 60);
    };

    // Text fields in the order of the Ebox enum, choice fields in the order of Cbox.
    leftField(0, u"コード"_qs, u"00_N#######"_qs, 1200);
    // Row 1 is skipped here; the class list fills it below, among the choice fields.
    leftField(2, u"ふりがな"_qs, u"02_S10"_qs, 1800);
    leftField(3, u"名称"_qs, u"03_S20"_qs, 3300);
    leftField(4, u"略称"_qs, u"04_S10"_qs, 1800);
    leftField(5, u"店名"_qs, u"05_S20"_qs, 3300);
    leftField(6, u"郵便番号"_qs, u"06_S8"_qs, 1300);
    leftField(7, u"住所１"_qs, u"07_S30"_qs, 4100);
    leftField(8, u"住所２"_qs, u"08_S30"_qs, 4100);
    leftField(9, u"電話番号"_qs, u"09_S12"_qs, 1900);
    leftField(10, u"ＦＡＸ番号"_qs, u"10_S12"_qs, 1900);
    leftField(11, u"担当者名"_qs, u"11_S10"_qs, 1800);

    // From the rank on, the right column continues the Ebox order: rank, closing day, collection
    // day, credit limit, bank code, route.
    rightLabel(8, u"ランク"_qs);
    addEbox(u"20_N##"_qs, RightBox, row(8), 500);
    rightLabel(9, u"請求締日"_qs);
    addEbox(u"21_S10"_qs, RightBox, row(9), 700);
    addLabel(u"日"_qs, RightBox + 760, row(9) + 30, 300);
    rightLabel(10, u"回収月"_qs);
    // Row 10 holds two fields: the collection month list, added last below at RightBox, and the
    // collection day box 2220 to its right.
    addLabel(u"回収日"_qs, RightBox + 1500, row(10) + 30, 700);
    addEbox(u"23_N##"_qs, RightBox + 2220, row(10), 500);
    addLabel(u"日"_qs, RightBox + 2780, row(10) + 30, 300);
    rightLabel(11, u"月額最大売掛金"_qs);
    addEbox(u"24_N###,###,##0"_qs, RightBox, row(11), 1800);
    rightLabel(12, u"振込先銀行コード"_qs);
    addEbox(u"25_N#"_qs, RightBox, row(12), 400);
    // The account label beside the bank code; showAccount fills it, and clearing, saving, deleting
    // and F1 empty it.
    m_account = addLabel(QString(), RightBox + 500, row(12) + 30, 2000);
    rightLabel(13, u"順路番号"_qs);
    addEbox(u"26_N######"_qs, RightBox, row(13), 1200);

    // Choice fields are made in Cbox order, so cbox(ClassList) is the first one made, whatever its
    // place on the screen.
    addLabel(u"分類コード"_qs, LeftLabel, row(1) + 30, LeftBox - LeftLabel - 60);
    addCbox(u"1"_qs, LeftBox, row(1), 2400);
    rightLabel(0, u"地位コード"_qs);
    addCbox(u"12"_qs, RightBox, row(0), 2400);
    rightLabel(1, u"敬称"_qs);
    addCbox(u"13*"_qs, RightBox, row(1), 1200);
    rightLabel(2, u"地区コード"_qs);
    addCbox(u"14"_qs, RightBox, row(2), 2400);
    rightLabel(3, u"税額通知"_qs);
    addCbox(u"15*"_qs, RightBox, row(3), 1800);
    rightLabel(4, u"端数処理ﾀｲﾌﾟ"_qs);
    addCbox(u"16*"_qs, RightBox, row(4), 1800);
    rightLabel(5, u"端数処理"_qs);
    addCbox(u"17*"_qs, RightBox, row(5), 1800);
    rightLabel(6, u"支払コード"_qs);
    addCbox(u"18*"_qs, RightBox, row(6), 1800);
    rightLabel(7, u"担当者"_qs);
    addCbox(u"19"_qs, RightBox, row(7), 2400);
    // Collection month comes last because CollectionMonthList is the last Cbox; it stands on row
    // 10 beside its label 回収月.
    addCbox(u"22*"_qs, RightBox, row(10), 1300);
}

void Deal_frm::buildSupplierFields(int top)
{
    // The supplier's payment terms and bank account: three rows in the band below the
    // customer's fields. Text fields first, then the choice fields in the order fillLists
    // fills them.
    auto label = [this](const QString &text, int left, int y, int width) {
        // Marks each supplier label so the constructor can hide it along with the band.
        addLabel(text, left, y + 30, width)->setProperty("supplier", true);
    };
    // Three rows RowPitch apart from top; with top at 6440 they are 6440, 6840 and 7240.
    const int r0 = top;
    const int r1 = top + RowPitch;
    const int r2 = top + 2 * RowPitch;
    label(u"支払締日"_qs, LeftLabel, r0, 900);
    // Seven text fields, matching SupplierEboxCount, so their ebox indexes run on from
    // CustomerEboxCount.
    addEbox(u"27_N##"_qs, 1150, r0, 450);
    label(u"支払日"_qs, 8200, r0, 700);
    addEbox(u"31_N##"_qs, 8900, r0, 450);
    label(u"振込銀行"_qs, LeftLabel, r1, 900);
    addEbox(u"32_S20"_qs, 1150, r1, 2600);
    label(u"支店"_qs, 3850, r1, 500);
    addEbox(u"33_S20"_qs, 4350, r1, 2600);
    label(u"口座番号"_qs, 9050, r1, 900);
    addEbox(u"35_S10"_qs, 9950, r1, 1300);
    label(u"口座名義"_qs, LeftLabel, r2, 900);
    addEbox(u"36_S30"_qs, 1150, r2, 2600);
    label(u"買掛限度"_qs, 9250, r2, 800);
    addEbox(u"40_N###,###,##0"_qs, 10050, r2, 1300);

    // Seven choice fields, matching SupplierCboxCount, placed between the text fields on the same
    // three rows.
    label(u"締日反映"_qs, 1700, r0, 900);
    addCbox(u"28"_qs, 2600, r0, 1300);
    label(u"支払方法"_qs, 4000, r0, 900);
    addCbox(u"29"_qs, 4900, r0, 1300);
    label(u"支払月"_qs, 6300, r0, 700);
    addCbox(u"30"_qs, 7000, r0, 1100);
    label(u"預金種類"_qs, 7050, r1, 900);
    addCbox(u"34"_qs, 7950, r1, 1000);
    label(u"銀行区分"_qs, 3850, r2, 900);
    addCbox(u"37"_qs, 4750, r2, 1000);
    label(u"振込区分"_qs, 5850, r2, 900);
    addCbox(u"38"_qs, 6750, r2, 800);
    label(u"手数料"_qs, 7650, r2, 700);
    addCbox(u"39"_qs, 8350, r2, 800);
}

void Deal_frm::fillLists()
{
    mBureaucrat &b = bureaucrat();
    // Lists backed by tables come from makeCBox with their cbox index; the fixed lists come from
    // ChoiceLists.
    b.makeCBox(u"SELECT Code, Namae FROM Tbn ORDER BY Code"_qs, ClassList);
    b.makeCBox(u"SELECT Code, Namae FROM Chi ORDER BY Code"_qs, StatusList);
    b.makeCBox(u"SELECT Code, Namae FROM Cku ORDER BY Code"_qs, DistrictList);
    b.makeCBox(u"SELECT Code, Namae FROM Tan ORDER BY Code"_qs, StaffList);
    FillFixedList(cbox(HonorificList), ChoiceLists::HonorificList());
    FillFixedList(cbox(TaxNoticeList), ChoiceLists::TaxNoticeList());
    FillFixedList(cbox(FractionUnitList), ChoiceLists::FractionUnitList());
    FillFixedList(cbox(RoundingList), ChoiceLists::RoundingList());
    FillFixedList(cbox(CollectionMethodList), ChoiceLists::CollectionMethodList());
    FillFixedList(cbox(CollectionMonthList), ChoiceLists::CollectionMonthList());
    // The supplier lists follow the customer's by index; s + 1 and s + 2 reuse the customer's
    // collection method and month lists for 支払方法 and 支払月.
    const int s = CustomerCboxCount;
    FillFixedList(cbox(s + 0), ChoiceLists::ClosingReflectList());
    FillFixedList(cbox(s + 1), ChoiceLists::CollectionMethodList());
    FillFixedList(cbox(s + 2), ChoiceLists::CollectionMonthList());
    FillFixedList(cbox(s + 3), ChoiceLists::DepositKindList());
    FillFixedList(cbox(s + 4), ChoiceLists::BankHandlingList());
    FillFixedList(cbox(s + 5), ChoiceLists::TransferKindList());
    FillFixedList(cbox(s + 6), ChoiceLists::FeeBearerList());
}

bool Deal_frm::CheckTbnSbn()
{
    if (context().YearDatabase.scalar(u"SELECT COUNT(*) FROM Tbn"_qs).toInt() > 0)
        return false;
    ShowAlert(u"得意先分類が登録されていません。"_qs, context().settings, this);
    close();
    return true;
}

CustomerRecord Deal_frm::typedCustomer() const
{
    // Only an unchosen class or district is passed as no value; the other lists pass ComboItemData
    // whatever their selection.
    auto chosen = [this](int list) -> std::optional<int> {
        if (cbox(list)->currentIndex() < 0)
            return std::nullopt;
        return ComboItemData(cbox(list));
    };
    // Whole-number fields go through NumToLong; the credit limit alone goes through NumToCurrency.
    auto whole = [this](int box) -> long long { return NumToLong(ebox(box)->text()); };
    CustomerRecord c;
    c.Code = TypedCode(ebox(CodeBox)->text());
    c.TbnCode = chosen(ClassList);
    c.kana = ebox(KanaBox)->text();
    c.Namae = ebox(NameBox)->text();
    c.Tenmei = ebox(ShopBox)->text();
    c.Ryaku = ebox(ShortNameBox)->text();
    c.ChiCode = ComboItemData(cbox(StatusList));
    c.Ttantou = ebox(ContactBox)->text();
    c.KeishoCode = ComboItemData(cbox(HonorificList));
    c.Tel = ebox(TelBox)->text();
    c.Fax = ebox(FaxBox)->text();
    c.Yubin = ebox(PostalBox)->text();
    c.Addr1 = ebox(Address1Box)->text();
    c.Addr2 = ebox(Address2Box)->text();
    c.TanCode = ComboItemData(cbox(StaffList));
    c.RCode = whole(RankBox);
    c.Zeituuchi = ComboItemData(cbox(TaxNoticeList));
    c.HsuType = ComboItemData(cbox(FractionUnitList));
    c.Hsu = ComboItemData(cbox(RoundingList));
    c.Sime = whole(ClosingDayBox);
    c.Shicode = ComboItemData(cbox(CollectionMethodList));
    c.KTuki = ComboItemData(cbox(CollectionMonthList));
    c.KHi = whole(CollectionDayBox);
    c.UMax = NumToCurrency(ebox(CreditLimitBox)->text());
    c.CkuCode = chosen(DistrictList);
    c.Seikyu = whole(RouteBox);
    c.BankCode = whole(BankCodeBox);
    return c;
}

bool Deal_frm::refuse(const std::optional<CustomerProblem> &problem)
{
    if (!problem)
        return false;
    // Closing day and rank have text fields and go through RefuseField. Class and district are
    // lists, so the message is shown and the focus is set by hand.
    switch (problem->field) {
    case CustomerProblem::ClosingDay:
        RefuseField(ebox(ClosingDayBox), problem->message, context().settings, this);
        break;
    case CustomerProblem::Rank:
        RefuseField(ebox(RankBox), problem->message, context().settings, this);
        break;
    case CustomerProblem::Class:
    case CustomerProblem::District:
        ShowAlert(problem->message, context().settings, this);
        cbox(problem->field == CustomerProblem::Class ? ClassList : DistrictList)->setFocus();
        break;
    }
    // Any problem gives true, including one for a field the switch does not name, so the caller
    // still stops.
    return true;
}

bool Deal_frm::CheckCustomer()
{
    return !refuse(CheckCustomerRecord(typedCustomer()));
}

void Deal_frm::showAccount()
{
    // The account is looked up on every call; Display calls this, and so does Return in the bank
    // code field.
    m_account->setText(CompanyAccountOfBank(context().YearDatabase, NumToLong(ebox(BankCodeBox)->text())));
}

std::optional<CustomerProblem> Deal_frm::rankProblem() const
{
    return CheckCustomerRank(NumVal(ebox(RankBox)->text()));
}

bool Deal_frm::leavingRecord() const
{
    // Clearing and saving put the focus into the code; closing takes it out of the window.
    QWidget *next = QApplication::focusWidget();
    // The widget that focusWidget returns is taken as the one getting the focus. A null focus, the
    // code field, a widget outside this window or a hidden window all count as leaving, and
    // eboxLostFocus then fills in no defaults.
    return next == nullptr || next == ebox(CodeBox) || !isAncestorOf(next) || !isVisible();
}

bool Deal_frm::refuseNumber(int index)
{
    const NumberBox *number = numberBoxOf(index);
    // The field is refused only when it has a rule and RefuseField, given CheckCustomerNumber's
    // message, returns true.
    return number
           && RefuseField(ebox(index), CheckCustomerNumber(number->field, ebox(index)->text()), context().settings, this);
}

bool Deal_frm::refuseNumbers()
{
    for (const NumberBox &n : NumberBoxes)
        if (refuseNumber(n.box))
            return true;
    return false;
}

void Deal_frm::eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    switch (KeyCode) {
    case Qt::Key_F6:
        // F6 looks up only from the code field; in any other field the key is let through.
        if (Index == CodeBox) {
            // First the class, then the customers of that class.
            const std::optional<QString> customerClass = services().lookup(u"Tbn"_qs);
            if (!customerClass) {
                // A cancelled class choice swallows F6 and puts the cursor back in the code, so no
                // customer list opens.
                KeyCode = 0;
                ebox(CodeBox)->setFocus();
                return;
            }
            lookupOnF6(ebox(CodeBox), KeyCode, u"Tor"_qs, *customerClass);
        }
        return;
    case Qt::Key_F1:
        m_account->clear();
        return;
    case Qt::Key_F10:
        // Zeroing the key stops the controller's save; the record rules are checked first, then
        // the number ranges.
        if (!CheckCustomer() || refuseNumbers())
            KeyCode = 0;
        return;
    case Qt::Key_Return:
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Return, Down and Up all leave the field. The rank is checked first, only in its own
        // field, and its text stays selected for retyping.
        if (const std::optional<CustomerProblem> rank = Index == RankBox ? rankProblem() : std::nullopt) {
            ShowAlert(rank->message, context().settings, this);
            SelectAllText(ebox(RankBox));
            KeyCode = 0;
            return;
        }
        // A code of 0 is the controller's: it proposes the next free code.
        if (Index != CodeBox && refuseNumber(Index)) {
            KeyCode = 0;
            return;
        }
        // Only Return shows the account; leaving by Down or Up leaves the label as it was.
        if (Index == BankCodeBox && KeyCode == Qt::Key_Return)
            showAccount();
        return;
    default:
        return;
    }
}

void Deal_frm::cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Index;
    (void)Shift;
    // Every choice field gets the same F1 and F10 handling as the text fields.
    if (KeyCode == Qt::Key_F1)
        m_account->clear();
    else if (KeyCode == Qt::Key_F10 && (!CheckCustomer() || refuseNumbers()))
        KeyCode = 0;
}

void Deal_frm::eboxLostFocus(int Index)
{
    // No defaults are filled in when the record is being left, so a cleared form is not filled in
    // again.
    if (leavingRecord())
        return;
    QLineEdit *box = ebox(Index);
    switch (Index) {
    case NameBox:
        // CopyTextIfEmpty is given the name field as source and the short name field as target.
        CopyTextIfEmpty(box, ebox(ShortNameBox));
        break;
    case ClosingDayBox:
        // A closing day that NumVal reads as 0 takes the ClosingDay from the settings, written
        // with DayPicture.
        if (NumVal(box->text()) == 0)
            box->setText(FormatRight(context().settings.ClosingDay, DayPicture));
        break;
    case RouteBox:
        // The proposed route depends on the district chosen at this moment, so the district should
        // be chosen before the route field is left.
        if (NumVal(box->text()) == 0)
            box->setText(FormatRight(ProposeRouteNumber(context().YearDatabase, ComboItemData(cbox(DistrictList))),
                                     RoutePicture));
        break;
    case RankBox:
        // Return, Down and Up cannot get here with a bad rank, since eboxKeyDown stops them; other
        // ways out of the field are caught here.
        if (rankProblem()) {
            // Left with the mouse: back into the field once the focus change is over.
            QTimer::singleShot(0, this, [this] {
                // The window may have closed before the queued call runs.
                if (isVisible())
                    SelectAllText(ebox(RankBox));
            });
        }
        break;
    default:
        break;
    }
}

bool Deal_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RecField() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Return, Enter and Tab without Shift are the keys by which the confirmation box saves.
        // Returning true swallows the key before the controller's filter sees it.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                           || (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        if (enter && (!CheckCustomer() || refuseNumbers()))
            return true;
    }
    // A watched choice field getting the focus in Edit mode sets the Edit caption; the event still
    // goes on to the checks below.
    if (event->type() == QEvent::FocusIn && bureaucrat().recordMode() == RecordMode::Edit
        && qobject_cast<QComboBox *>(watched)) {
        // A shown customer being changed.
        mode()->setText(mBureaucrat::modeCaption(RecordMode::Edit));
    }
    if (watched == cbox(ClassList) && event->type() == QEvent::FocusIn) {
        // Classes may have been added since the window opened.
        const bool chosen = cbox(ClassList)->currentIndex() >= 0;
        const int current = ComboItemData(cbox(ClassList));
        bureaucrat().makeCBox(u"SELECT Code, Namae FROM Tbn ORDER BY Code"_qs, ClassList);
        if (chosen)
            SelectComboByData(cbox(ClassList), current);
    } else if (watched == cbox(DistrictList) && event->type() == QEvent::FocusIn) {
        // A customer without a district is offered the district of the customer saved last.
        QComboBox *districts = cbox(DistrictList);
        // Only an unchosen, non-empty list gets the offer. m_lastDistrict starts at 0, and when no
        // item has that data the first item is taken.
        if (districts->currentIndex() < 0 && districts->count() > 0) {
            SelectComboByData(districts, m_lastDistrict);
            if (districts->currentIndex() < 0)
                districts->setCurrentIndex(0);
        }
    }
    // Every event not swallowed above also reaches EntryForm's filter.
    return EntryForm::eventFilter(watched, event);
}

void Deal_frm::Display()
{
    Recordset *rs = myrs();
    // Nothing is shown without a current record, that is, with no recordset or a position before
    // the first or past the last row.
    if (!rs || rs->eof() || rs->bof())
        return;
    // Text columns go through NullToEmpty, so a null shows as empty text; numbers are written with
    // the pictures above, and list codes are selected by their data.
    auto text = [rs](const char16_t *field) { return NullToEmpty(rs->field(QString::fromUtf16(field))); };
    auto number = [rs](const char16_t *field) { return rs->field(QString::fromUtf16(field)).toInt64(); };
    auto choose = [this, rs](int list, const char16_t *field) {
        SelectComboByData(cbox(list), rs->field(QString::fromUtf16(field)).toInt());
    };

    ebox(CodeBox)->setText(FormatRight(number(u"Code"), CodePicture));
    choose(ClassList, u"TbnCode");
    ebox(KanaBox)->setText(text(u"kana"));
    ebox(NameBox)->setText(text(u"Namae"));
    ebox(ShopBox)->setText(text(u"Tenmei"));
    ebox(ShortNameBox)->setText(text(u"Ryaku"));
    choose(StatusList, u"ChiCode");
    ebox(ContactBox)->setText(text(u"Ttantou"));
    choose(HonorificList, u"KeishoCode");
    ebox(TelBox)->setText(text(u"Tel"));
    ebox(FaxBox)->setText(text(u"Fax"));
    ebox(PostalBox)->setText(text(u"Yubin"));
    ebox(Address1Box)->setText(text(u"Addr1"));
    ebox(Address2Box)->setText(text(u"Addr2"));
    choose(StaffList, u"TanCode");
    ebox(RankBox)->setText(FormatRight(number(u"RCode"), RankPicture));
    choose(TaxNoticeList, u"Zeituuchi");
    choose(FractionUnitList, u"HsuType");
    choose(RoundingList, u"Hsu");
    ebox(ClosingDayBox)->setText(FormatRight(number(u"Sime"), DayPicture));
    choose(CollectionMethodList, u"Shicode");
    choose(CollectionMonthList, u"KTuki");
    ebox(CollectionDayBox)->setText(FormatRight(number(u"KHi"), DayPicture));
    ebox(CreditLimitBox)->setText(FormatRight(rs->field(u"UMax"_qs).toCurrency(), CreditPicture));
    choose(DistrictList, u"CkuCode");
    ebox(RouteBox)->setText(FormatRight(number(u"Seikyu"), RoutePicture));
    ebox(BankCodeBox)->setText(FormatRight(number(u"BankCode"), BankPicture));
    // The account follows the bank code just shown.
    showAccount();
}

bool Deal_frm::Register(RecordMode aMode)
{
    // CheckCustomer is not run here; eboxKeyDown, cboxKeyDown and eventFilter run it before their
    // save keys reach the controller.
    if (refuseNumbers())
        return false;
    const CustomerSaved saved = SaveCustomer(context().YearDatabase, typedCustomer(), aMode);
    // When SaveCustomer gave the customer another code, the field shows that code and, after the
    // requery, an alert names it.
    if (saved.renumbered)
        ebox(CodeBox)->setText(FormatRight(saved.code, CodePicture));
    // Remembered so the district list can offer it to the next new customer.
    m_lastDistrict = ComboItemData(cbox(DistrictList));
    // Keep the set in code order for the scroll bar.
    myrs()->requery();
    updateBarRange();
    m_account->clear();
    if (saved.renumbered)
        ShowAlert(u"マスターは、No."_qs + TrimStr(saved.code) + u"で登録しました。"_qs, context().settings, this);
    return true;
}

bool Deal_frm::deleteRec()
{
    Database &db = context().YearDatabase;
    const OperatingSettings &settings = context().settings;
    const long long code = TypedCode(ebox(CodeBox)->text());
    // With sales, the question itself warns and the existence check is skipped. Without sales, the
    // code must still be found after the yes, or nothing is deleted. Both questions preselect No.
    if (CustomerHasSales(db, code)) {
        if (!AskYesNo(u"この得意先に売上がありますが、削除しますか？"_qs, u"はい"_qs, u"いいえ"_qs, settings, this,
                      Preselect::No))
            return false;
    } else {
        if (!AskYesNo(u"この得意先を削除しますか？"_qs, u"はい"_qs, u"いいえ"_qs, settings, this, Preselect::No))
            return false;
        if (CodeLookups::CustomerCodeIfExists(db, code) < 0) {
            ShowAlert(u"この得意先は有りません。"_qs, settings, this);
            return false;
        }
    }
    // After the delete, the set is requeried and the bar range updated, as in Register.
    DeleteCustomer(db, code);
    if (Recordset *rs = myrs())
        rs->requery();
    updateBarRange();
    m_account->clear();
    return true;
}

void Deal_frm::clearDisplay()
{
    // Only the account label is this window's own display to clear.
    m_account->clear();
}
