/*
 * A modal range dialog with two district codes and two customer codes. init clears it before each
 * use. A code comes from typing or from the F6 list, and Return or Down passes it through
 * enterField, which handles 0 as all, shows the code's name and moves on. decide turns the four
 * fields into the ReceiveValue strings, sets ReceiveFlg and accepts. Esc rejects, leaving
 * ReceiveFlg as init set it.
 */
#include "reports/screens/RondoBtwn_frm.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These indexes match ebox and dNamae: the district pair first, then the customer pair.
enum Field { DistrictFrom = 0, DistrictTo = 1, CustomerFrom = 2, CustomerTo = 3 };

bool isDistrict(int index)
{
    return index == DistrictFrom || index == DistrictTo;
}

} // namespace

RondoBtwn_frm::RondoBtwn_frm(ScreenServices &services, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(u"RondoBtwn_frm"_qs);
    setWindowTitle(u"範囲指定"_qs);
    setModal(true);
    placeTwips(this, 0, 0, 5625, 3720);
    setFixedSize(size());

    // The district rows are 420 twips apart, and the customer pair follows after a 600 gap.
    const int tops[4] = {360, 780, 1380, 1800};
    placeLabel(this, u"地区"_qs, 240, tops[0] + 15, 720);
    placeLabel(this, u"得意先"_qs, 240, tops[2] + 15, 720);
    for (int i = 0; i < 4; ++i) {
        placeLabel(this, (i % 2 == 0) ? u"から"_qs : u"まで"_qs, 2040, tops[i] + 15, 480);
        // District codes take up to 4 digits and customer codes up to 9.
        ebox[i] = placeNumberBox(this, u"ebox%1"_qs.arg(i), isDistrict(i) ? 4 : 9, 960, tops[i], 1020);
        dNamae[i] = placeLabel(this, QString(), 2580, tops[i] + 15, 2820);
        dNamae[i]->setObjectName(u"dNamae%1"_qs.arg(i));
        ebox[i]->installEventFilter(this);
    }
    Decide = new QPushButton(u"決 定"_qs, this);
    Decide->setObjectName(u"Decide"_qs);
    placeTwips(Decide, 3960, 2340, 1320, 420);
    Decide->installEventFilter(this);
    connect(Decide, &QPushButton::clicked, this, &RondoBtwn_frm::decide);
    placeLabel(this, u"F6:ヘルプ ｺｰﾄﾞに０を入力で全てを選択"_qs, 240, 3000, 5160);
}

// It resets the flag, the values, the fields and the names. The lookup kind and the class set here
// are the ones showName and lookup use for the customer fields.
void RondoBtwn_frm::init(const QString &kind, int customerClass, const QString &third)
{
    Q_UNUSED(third);
    m_kind = kind;
    m_class = customerClass;
    ReceiveFlg = false;
    ReceiveValue1 = ReceiveValue2 = ReceiveValue3 = ReceiveValue4 = QString();
    for (int i = 0; i < 4; ++i) {
        ebox[i]->clear();
        dNamae[i]->clear();
    }
    SelectAllText(ebox[DistrictFrom]);
}

void RondoBtwn_frm::showName(int index)
{
    const QString text = ebox[index]->text().trimmed();
    // A blank field just clears its name.
    if (text.isEmpty()) {
        dNamae[index]->clear();
        return;
    }
    const long long code = TypedCode(text);
    // Districts are looked up under "Cku" and customers under m_kind. CodeLookups::NoMatch shows
    // as a blank name.
    const QString name = CodeLookups::CodeName(m_services.db(), isDistrict(index) ? u"Cku"_qs : m_kind, code);
    dNamae[index]->setText(name == CodeLookups::NoMatch ? QString() : name.trimmed());
}

void RondoBtwn_frm::enterField(int index)
{
    // Only a non-blank field reading 0 counts as zero; a blank field does not.
    const bool zero = !ebox[index]->text().trimmed().isEmpty() && TypedCode(ebox[index]->text()) == 0;
    // A 0 in DistrictFrom means all districts, so DistrictTo is emptied and skipped.
    if (zero && index == DistrictFrom) {
        dNamae[DistrictFrom]->setText(u"全地区"_qs);
        ebox[DistrictTo]->clear();
        dNamae[DistrictTo]->clear();
        SelectAllText(ebox[CustomerFrom]);
        return;
    }
    // A 0 in CustomerFrom means all customers, so the focus goes straight to the button.
    if (zero && index == CustomerFrom) {
        dNamae[CustomerFrom]->setText(u"全て"_qs);
        ebox[CustomerTo]->clear();
        dNamae[CustomerTo]->clear();
        Decide->setFocus();
        return;
    }
    // A store error during the name lookup only blanks the name; the cursor still moves on.
    try {
        showName(index);
    } catch (const StoreError &) {
        dNamae[index]->clear();
    }
    if (index == CustomerTo)
        Decide->setFocus();
    else
        SelectAllText(ebox[index + 1]);
}

void RondoBtwn_frm::lookup(int index)
{
    // District lists take the kind alone, while customer lists also take the class as text.
    // Without a chosen code the field is just reselected.
    const std::optional<QString> code = isDistrict(index) ? m_services.lookup(u"Cku"_qs)
                                                          : m_services.lookup(m_kind, TrimStr(m_class));
    if (!code) {
        SelectAllText(ebox[index]);
        return;
    }
    ebox[index]->setText(*code);
    // A code picked from the list then behaves as if it had been typed and confirmed with Return.
    enterField(index);
}

void RondoBtwn_frm::decide()
{
    auto value = [](QLineEdit *box) {
        const QString text = box->text().trimmed();
        // A blank field gives "0"; any other text is rewritten from its parsed number.
        return text.isEmpty() ? u"0"_qs : TrimStr(TypedCode(text));
    };
    // ReceiveFlg is set only here, so a rejected dialog keeps the false value from init.
    ReceiveFlg = true;
    ReceiveValue1 = value(ebox[DistrictFrom]);
    ReceiveValue2 = value(ebox[DistrictTo]);
    ReceiveValue3 = value(ebox[CustomerFrom]);
    ReceiveValue4 = value(ebox[CustomerTo]);
    accept();
}

bool RondoBtwn_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    // Esc rejects from any field or from the button.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == Decide) {
        // Return or Space on the button confirms, just as a click does.
        if (key == Qt::Key_Return || key == Qt::Key_Space) {
            decide();
            return true;
        }
        if (key == Qt::Key_Up) {
            SelectAllText(ebox[CustomerTo]);
            return true;
        }
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != ebox[i])
            continue;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            enterField(i);
            return true;
        case Qt::Key_Up:
            // Up from DistrictFrom is consumed, but it moves nothing.
            if (i > 0)
                SelectAllText(ebox[i - 1]);
            return true;
        case Qt::Key_F6:
            lookup(i);
            return true;
        default:
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RondoBtwn_frm::keyPressEvent(QKeyEvent *event)
{
    // Esc that reaches the dialog itself rejects it too.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
