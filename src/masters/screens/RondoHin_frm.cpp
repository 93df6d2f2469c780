/*
 * The product master form built on EntryForm. The constructor adds 16 text boxes and 2 lists, each
 * named by its place in the overall field order and its format. ShowProduct reads the Hin row for
 * a typed code into m_product and sets the record mode, and Display copies that row into the
 * boxes. Key handlers check each amount as it is left and propose a level price when a rate is
 * entered. Register and deleteRec write through the product store functions. m_lastCode ties these
 * together: it decides whether Enter on the code reads the product again and which code mayReplace
 * compares against.
 */
#include "masters/screens/RondoHin_frm.h"

#include "framework/ChoiceLists.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/ProductCodes.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/ComboFill.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "masters/ProductMaster.h"
#include "masters/screens/MasterFields.h"
#include "store/Normalisers.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The pictures used to format prices and rates for display, and to measure whether a proposed
// price fits.
const QString PricePicture = ProductAmountPicture(ProductAmountField::Price);
const QString RatePicture = ProductAmountPicture(ProductAmountField::Rate);
const QString UnitQuery = u"SELECT Code, Namae FROM Tni ORDER BY Code"_qs;
const QString FullWidthDigits[] = {u"１"_qs, u"２"_qs, u"３"_qs, u"４"_qs, u"５"_qs};

constexpr int LabelLeft = 240;
constexpr int BoxLeft = 2040;
constexpr int RowPitch = 420;

bool isRateBox(int index)
{
    // The rate boxes are 5, 7, 9, 11 and 13; the parity test excludes the price boxes between them
    // (6 to 14).
    return index >= RondoHin_frm::rateBox(1) && index <= RondoHin_frm::rateBox(5) && (index - 5) % 2 == 0;
}

bool isNumberBox(int index)
{
    // Boxes 4 to 15: list price, the five rate and price pairs, and purchase price.
    return index >= RondoHin_frm::ListPriceBox && index <= RondoHin_frm::PurchasePriceBox;
}

} // namespace

RondoHin_frm::RondoHin_frm(ScreenServices &services, QWidget *parent)
    : EntryForm(services, parent)
{
    // A window of its own also when the menu is given as its parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(u"商品マスター"_qs);
    AddTitleLabel(this, u"商品マスター"_qs, 240, 150, 4000);

    int top = 720;
    addLabel(u"商品コード"_qs, LabelLeft, top + 30, 1700);
    // The number before the underscore counts every field in order, lists included. That is why
    // the list price is named 05 but sits at ebox 4, and rate k is named 4 + 2k but sits at ebox 3
    // + 2k.
    addEbox(u"00_S13"_qs, BoxLeft, top, 2100);
    top += RowPitch;
    addLabel(u"商品名１"_qs, LabelLeft, top + 30, 1700);
    addEbox(u"01_S30"_qs, BoxLeft, top, 4500);
    top += RowPitch;
    addLabel(u"商品名２"_qs, LabelLeft, top + 30, 1700);
    addEbox(u"02_S10"_qs, BoxLeft, top, 1700);
    top += RowPitch;
    addLabel(u"ふりがな"_qs, LabelLeft, top + 30, 1700);
    addEbox(u"03_S10"_qs, BoxLeft, top, 1700);
    top += RowPitch;
    addLabel(u"単位コード"_qs, LabelLeft, top + 30, 1700);
    addCbox(u"4"_qs, BoxLeft, top, 1700);
    top += RowPitch;
    addLabel(u"標準小売価格"_qs, LabelLeft, top + 30, 1700);
    addEbox(u"05_N#,###,##0.00"_qs, BoxLeft, top, 1900);
    top += RowPitch + 60;

    constexpr int rateLeft = BoxLeft;
    constexpr int priceLeft = BoxLeft + 1300;
    addLabel(u"販売掛率"_qs, rateLeft, top + 30, 1200);
    addLabel(u"販売価格"_qs, priceLeft, top + 30, 1900);
    top += RowPitch - 60;
    for (int k = 1; k <= 5; ++k) {
        addLabel(FullWidthDigits[k - 1], LabelLeft + 1200, top + 30, 400);
        addEbox(QStringLiteral("%1_N##0.00").arg(4 + 2 * k, 2, 10, QLatin1Char('0')), rateLeft, top, 1100);
        addLabel(u"%"_qs, rateLeft + 1120, top + 30, 200);
        addEbox(QStringLiteral("%1_N#,###,##0.00").arg(5 + 2 * k, 2, 10, QLatin1Char('0')), priceLeft, top, 1900);
        top += RowPitch;
    }
    top += 60;
    addLabel(u"標準仕入価格"_qs, LabelLeft, top + 30, 1700);
    addEbox(u"16_N#,###,##0.00"_qs, BoxLeft, top, 1900);
    top += RowPitch;
    addLabel(u"税率区分"_qs, LabelLeft, top + 30, 1700);
    addCbox(u"17*"_qs, BoxLeft, top, 1900);

    layoutCommon(8400, top + 330 + 1560);
    Command(0)->setText(u"ﾒﾆｭに戻る(Esc)"_qs);
    // The product screen browses by code, not by position.
    Bar()->hide();

    // 18, 16 and 2 agree with the fields added above: 18 in all, 16 text boxes and 2 lists.
    bureaucrat().formLoad(18, 16, 2, false);
    FillFixedList(cbox(RateClassList), ChoiceLists::TaxRateClassList());
    // The unit list must be filled before clearDisplay, which selects its first item when there is
    // one.
    refillUnits();
    // The reading and the units of the list change while the screen is open.
    cbox(0)->installEventFilter(this);
    clearDisplay();
    ebox(0)->setFocus();
}

QString RondoHin_frm::amountProblem(int index) const
{
    const QString typed = ebox(index)->text();
    if (index == ListPriceBox)
        return CheckProductAmount(ProductAmountField::ListPrice, 0, typed);
    if (index == PurchasePriceBox)
        return CheckProductAmount(ProductAmountField::PurchasePrice, 0, typed);
    // The level is (index - 3) / 2 with integer division: rate box 7 gives (7 - 3) / 2 = 2, and
    // price box 8 gives 5 / 2 = 2.
    return CheckProductAmount(isRateBox(index) ? ProductAmountField::Rate : ProductAmountField::Price, (index - 3) / 2,
                              typed);
}

void RondoHin_frm::refillUnits()
{
    QComboBox *units = cbox(0);
    // The selection is remembered by item data rather than by row, because makeCBox rebuilds the
    // rows. With nothing chosen before, no selection is forced afterwards.
    const bool chosen = units->currentIndex() >= 0;
    const int unit = ComboItemData(units);
    bureaucrat().makeCBox(UnitQuery, 0);
    if (chosen)
        SelectComboByData(units, unit);
}

bool RondoHin_frm::openUnitList()
{
    const std::optional<QString> picked = services().lookup(u"Tni"_qs, QString(), QString(), true);
    // The list is refilled whether or not a unit was picked, so units added in the lookup show up.
    refillUnits();
    cbox(0)->setFocus();
    if (!picked)
        return false;
    // The picked code arrives as text and is turned into the number that the list items carry.
    SelectComboByData(cbox(0), TypedCode(*picked));
    return true;
}

void RondoHin_frm::ShowProduct(int &KeyCode)
{
    QLineEdit *codeBox = ebox(0);
    // A blank code empties the box and swallows the key, so the cursor stays on the code.
    if (!HasText(codeBox->text())) {
        codeBox->clear();
        KeyCode = 0;
        return;
    }
    const QString code = CompleteJanCode(codeBox->text());
    codeBox->setText(code);
    // A second Enter on the code already shown leaves KeyCode alone, so the key moves on to the
    // next field.
    if (!m_lastCode.isEmpty() && code == m_lastCode)
        return; // the product is shown already: on to the next field

    m_product.open(context().YearDatabase, u"SELECT * FROM Hin WHERE Code = ?"_qs, {ProductStoreCode(code)});
    if (!m_product.eof()) {
        bureaucrat().setRecordMode(RecordMode::Edit);
        Display();
        // The record is opened in Edit mode but labelled with the View caption; eventFilter
        // switches the label to Edit when the cursor reaches the unit list.
        mode()->setText(mBureaucrat::modeCaption(RecordMode::View));
        SelectAllText(codeBox);
        m_lastCode = codeBox->text();
        // The key is swallowed so the found product can be looked at; m_lastCode makes the next
        // Enter pass through.
        KeyCode = 0;
        return;
    }
    bureaucrat().setRecordMode(RecordMode::New);
    bureaucrat().clearDisplay();
    // A new product's code is shown without the leading zeros that ProductStoreCode adds, and the
    // key is left non-zero so it moves on.
    codeBox->setText(StripLeadingZeros(ProductStoreCode(code)));
    mode()->setText(mBureaucrat::modeCaption(RecordMode::New));
    m_lastCode = codeBox->text();
}

bool RondoHin_frm::proposePrice(int level)
{
    QLineEdit *rate = ebox(rateBox(level));
    QLineEdit *price = ebox(priceBox(level));
    const std::optional<Currency> proposal = ProposeLevelPrice(ebox(ListPriceBox)->text(), rate->text());
    const QString problem = ProductAmountLabel(ProductAmountField::Price, level) + u"の桁数が多すぎます。"_qs;
    // No proposal, or a proposal whose formatted text is longer than the picture itself, is
    // refused on the rate box. The price box keeps its old value.
    if (!proposal || FormatPicture(*proposal, PricePicture).size() > PricePicture.size()) {
        RefuseField(rate, problem, context().settings, this);
        return false;
    }
    price->setText(FormatRight(*proposal, PricePicture));
    return true;
}

void RondoHin_frm::eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    if (Index == 0) {
        // If lookupOnF6 leaves a non-zero key, that key goes on through the Return and Down
        // handling below.
        if (KeyCode == Qt::Key_F6) {
            lookupOnF6(ebox(0), KeyCode, u"Hin"_qs);
            if (KeyCode == 0)
                return;
        }
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Down) {
            ShowProduct(KeyCode);
        } else if (KeyCode == Qt::Key_Up) {
            // Up on the first field has nowhere to go: the code is selected and the key is
            // swallowed.
            SelectAllText(ebox(0));
            KeyCode = 0;
        }
        return;
    }
    if (!isNumberBox(Index))
        return;
    // Amounts are checked on Return, Down and Up alike, so the cursor cannot leave a number box
    // that holds a bad value. Other keys pass unchecked.
    if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Down || KeyCode == Qt::Key_Up) {
        if (RefuseField(ebox(Index), amountProblem(Index), context().settings, this)) {
            KeyCode = 0;
            return;
        }
    }
    // Only Return on a rate proposes a price; Down or Up leave the price as it was.
    if (KeyCode == Qt::Key_Return && isRateBox(Index) && !proposePrice((Index - 3) / 2))
        KeyCode = 0;
}

void RondoHin_frm::cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift)
{
    (void)Shift;
    if (Index != 0)
        return;
    if (KeyCode == Qt::Key_F6) {
        // A picked unit turns F6 into Return so the cursor moves on; a cancelled lookup swallows
        // the key.
        KeyCode = openUnitList() ? int(Qt::Key_Return) : 0;
    } else if (KeyCode == Qt::Key_Return && cbox(0)->currentIndex() < 0) {
        // No unit chosen (nor a unit code typed that exists). Without a pick the key goes
        // on, so the unit may stay empty.
        openUnitList();
    }
}

bool RondoHin_frm::eventFilter(QObject *watched, QEvent *event)
{
    // The units are re-read each time the unit list gains focus, because another window may have
    // added some.
    if (watched == cbox(0) && event->type() == QEvent::FocusIn) {
        refillUnits();
        if (bureaucrat().recordMode() == RecordMode::Edit)
            mode()->setText(mBureaucrat::modeCaption(RecordMode::Edit));
    }
    return EntryForm::eventFilter(watched, event);
}

void RondoHin_frm::Display()
{
    // The boxes are cleared first, so reaching the end of the recordset leaves an empty form.
    bureaucrat().clearDisplay();
    if (m_product.eof())
        return;
    const Recordset &rs = m_product;
    ebox(0)->setText(StripLeadingZeros(NullToEmpty(rs.field(u"Code"_qs))));
    ebox(1)->setText(NullToEmpty(rs.field(u"Namae"_qs)));
    ebox(2)->setText(NullToEmpty(rs.field(u"Ryaku"_qs)));
    ebox(3)->setText(NullToEmpty(rs.field(u"Kana"_qs)));
    // The unit and tax class are selected by the number they store, not by their position in the
    // list.
    SelectComboByData(cbox(0), rs.field(u"TniCode"_qs).toInt());
    ebox(ListPriceBox)->setText(FormatRight(rs.field(u"Teika"_qs).toCurrency(), PricePicture));
    for (int k = 1; k <= 5; ++k) {
        ebox(rateBox(k))->setText(FormatRight(rs.field(u"Kake"_qs + QString::number(k)).toCurrency(), RatePicture));
        ebox(priceBox(k))->setText(FormatRight(rs.field(u"Uri"_qs + QString::number(k)).toCurrency(), PricePicture));
    }
    ebox(PurchasePriceBox)->setText(FormatRight(rs.field(u"STeika"_qs).toCurrency(), PricePicture));
    SelectComboByData(cbox(RateClassList), rs.field(u"Keigen"_qs).toInt());
}

bool RondoHin_frm::refuseAmounts()
{
    // The boxes are checked in field order. The first refusal stops the loop, so only one alert is
    // shown and that box is selected.
    for (int i = ListPriceBox; i <= PurchasePriceBox; ++i) {
        if (RefuseField(ebox(i), amountProblem(i), context().settings, this))
            return true;
    }
    return false;
}

bool RondoHin_frm::Register(RecordMode aMode)
{
    (void)aMode; // the code decides: a product that exists is edited, any other is added
    ProductRecord product;
    product.Code = ebox(0)->text();
    // Only Code is set at this point, so this check judges the code alone, before any amount is
    // checked.
    if (const std::optional<ProductProblem> problem = CheckProductRecord(product)) {
        RefuseField(ebox(0), problem->message, context().settings, this);
        return false;
    }
    if (refuseAmounts())
        return false;

    Database &db = context().YearDatabase;
    const QString code = ProductSaveCode(product.Code);
    // Saving over a stored product that is not the one shown needs mayReplace's consent. Without
    // it the code is selected and nothing is written.
    if (ProductExists(db, code) && !bureaucrat().mayReplace(m_lastCode, StripLeadingZeros(code))) {
        SelectAllText(ebox(0));
        return false;
    }
    // An amount that does not parse is saved as zero; refuseAmounts has already stopped any value
    // that does not fit.
    auto amount = [this](int index) { return NumValCurrency(ebox(index)->text()).value_or(Currency()); };
    product.Namae = ebox(1)->text();
    product.Ryaku = ebox(2)->text();
    product.Kana = ebox(3)->text();
    product.TniCode = ComboItemData(cbox(0));
    product.Teika = amount(ListPriceBox);
    for (int k = 1; k <= 5; ++k) {
        product.Kake[k - 1] = amount(rateBox(k));
        product.Uri[k - 1] = amount(priceBox(k));
    }
    product.STeika = amount(PurchasePriceBox);
    product.Keigen = ComboItemData(cbox(RateClassList));
    SaveProduct(db, product);
    m_saved = u"商品 %1 %2 を保存しました。"_qs.arg(StripLeadingZeros(code), product.Namae.trimmed());

    // After a save the recordset is closed and both displays are cleared, so the next code typed
    // is read fresh.
    m_product.close();
    bureaucrat().clearDisplay();
    clearDisplay();
    ebox(0)->setFocus();
    return true;
}

bool RondoHin_frm::deleteRec()
{
    Database &db = context().YearDatabase;
    const OperatingSettings &settings = context().settings;
    const QString code = ProductStoreCode(ebox(0)->text());
    const QString onSlips = u"この商品は伝票に存在するので、削除はできません。"_qs;
    const QString onContracts = u"この商品は戸配先で使用中のため、削除できません。"_qs;
    // Slips and contract lines are checked before the question is asked. DeleteProduct checks both
    // again, because either may be added while the question is open.
    if (ProductOnSlips(db, code)) {
        ShowAlert(onSlips, settings, this);
        return false;
    }
    if (ProductOnContracts(db, code)) {
        ShowAlert(onContracts, settings, this);
        return false;
    }
    if (!AskYesNo(u"この商品を削除しますか？"_qs, u"はい"_qs, u"いいえ"_qs, settings, this, Preselect::No))
        return false;
    switch (DeleteProduct(db, code)) {
    case ProductDeleteResult::Deleted:
        // The mode returns to View and m_lastCode is cleared, so Enter on the same code reads it
        // again.
        m_product.close();
        m_lastCode.clear();
        bureaucrat().setRecordMode(RecordMode::View);
        mode()->setText(mBureaucrat::modeCaption(RecordMode::View));
        return true;
    case ProductDeleteResult::UsedOnSlips: // a slip was written meanwhile
        ShowAlert(onSlips, settings, this);
        return false;
    case ProductDeleteResult::UsedOnContracts: // a contract line was added meanwhile
        ShowAlert(onContracts, settings, this);
        return false;
    case ProductDeleteResult::NotFound:
        ShowAlert(u"この商品は有りません。"_qs, settings, this);
        return false;
    }
    // Reached only by a result outside the four handled cases; it counts as not deleted.
    return false;
}

void RondoHin_frm::clearDisplay()
{
    for (int i = 0; i < eboxCount(); ++i)
        ebox(i)->clear();
    if (cbox(0)->count() > 0)
        cbox(0)->setCurrentIndex(0);
    // Row 0 is the first entry of the tax rate class list, whatever the form showed before.
    cbox(RateClassList)->setCurrentIndex(0); // the standard rate
    // Forgetting the last code makes the next Enter on any code read the store again.
    m_lastCode.clear();
}
