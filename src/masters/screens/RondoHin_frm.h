#pragma once

#include "framework/screens/EntryForm.h"

#include <QString>

class ScreenServices;

// The product master "商品マスター": one product of Hin at a time, found by its code. The
// code is stored through ProductCodeKey (123 -> 0000000000123) and shown without the
// leading zeros; a 13-character code ending in "*" gets its JAN check digit on Enter.
// Entering a rate proposes the selling price of its level; the unit list offers the unit
// lookup with "新規登録". A product that a slip line uses cannot be deleted.
//
// Fields: ebox(0) code, (1) name, (2) short name, (3) reading, cbox(0) unit, ebox(4) list
// price, then rate k at ebox(3 + 2k) and price k at ebox(4 + 2k) for k = 1..5, ebox(15)
// purchase price, cbox(1) the tax rate class (標準税率 or 軽減税率, Hin.Keigen).
class RondoHin_frm : public EntryForm
{
    Q_OBJECT
public:
    explicit RondoHin_frm(ScreenServices &services, QWidget *parent = nullptr);

    static int rateBox(int level) { return 3 + 2 * level; }
    static int priceBox(int level) { return 4 + 2 * level; }
    static constexpr int ListPriceBox = 4;
    static constexpr int PurchasePriceBox = 15;
    static constexpr int RateClassList = 1; // cbox index

    bool Register(RecordMode aMode) override;
    // "商品 <code> <name> を保存しました。" for the product saved last.
    QString savedMessage() const override { return m_saved; }
    void Display() override;
    bool deleteRec() override;
    void clearDisplay() override;

    // Enter or Down on the code: completes a "*" code, shows a found product (the key stops
    // there, so a second Enter moves on) or starts a new one (the key goes on). KeyCode 0
    // means the key was used up.
    void ShowProduct(int &KeyCode);

    // The code shown last, in its display form ("" when none).
    const QString &lastShownCode() const { return m_lastCode; }

protected:
    void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Rate k was entered: its price becomes list price × rate ÷ 100. False when the price
    // would not fit its field (the operator has been told).
    bool proposePrice(int level);
    // The unit lookup with its "新規登録" button; a picked unit becomes the selection.
    bool openUnitList();
    // Reads the units again (units may have been added meanwhile), keeping the selection.
    void refillUnits();
    // The first amount field whose typed number does not fit, with its message.
    bool refuseAmounts();
    // "" when the typed amount of the box fits its field, else the message.
    QString amountProblem(int eboxIndex) const;

    Recordset m_product;  // the row of the product shown
    QString m_lastCode;   // display form of the code shown last
    QString m_saved;      // what the guidance line says of the last save
};
