/*
 * Runs a modal dialog that collects four values for renumbering routes: the first and last
 * district code, the first route number and the step. Every field sends its key presses through
 * eventFilter. Return and Down call forward, which checks the field and moves the cursor on. Up
 * calls back, and F6 in a district field calls lookupDistrict. The caller must run init first,
 * because it sets the lookup kind and customer class and empties the fields and results. decide
 * refuses a first number or a step of 0 or less, stores all four fields as trimmed text, sets
 * ReceiveFlg and accepts.
 */
#include "masters/screens/Jyunro_frm.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shown beside the first district when it holds a non-empty value of 0; the last district is then
// left empty.
const QString AllDistricts = u"全地区"_qs;

} // namespace

Jyunro_frm::Jyunro_frm(ScreenServices &services, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
{
    setWindowTitle(u"順路番号"_qs);
    setModal(true);
    placeTwips(this, 0, 0, 6300, 3600);
    // Freezes the size placeTwips just gave the dialog, so the operator cannot resize it.
    setFixedSize(size());

    Title = new QLabel(u"順路番号再設定"_qs, this);
    QFont titleFont(u"ＭＳ ゴシック"_qs);
    titleFont.setPointSizeF(15);
    titleFont.setBold(true);
    Title->setFont(titleFont);
    placeTwips(Title, 240, 150, 5800, 450);

    // Field tops: first and last district one under the other, then the route numbers.
    const int tops[4] = {840, 1260, 1800, 2220};
    // The two district fields are narrower and take 5 characters; the two route-number fields take
    // 7.
    const int widths[4] = {750, 750, 1050, 1050};
    const int lengths[4] = {5, 5, 7, 7};
    placeLabel(this, u"地区"_qs, 360, tops[0] + 30, 1300);
    placeLabel(this, u"開始順路"_qs, 360, tops[2] + 30, 1300);
    placeLabel(this, u"順路間隔"_qs, 360, tops[3] + 30, 1300);
    for (int i = 0; i < 4; ++i) {
        ebox[i] = placeNumberBox(this, QString(), lengths[i], 1800, tops[i], widths[i]);
        // The dialog filters each box's key presses, so Return, Up, Down and F6 reach eventFilter
        // before the box sees them.
        ebox[i]->installEventFilter(this);
        // Tab order follows the index, matching the order forward walks through the fields.
        if (i > 0)
            setTabOrder(ebox[i - 1], ebox[i]);
    }
    for (int i = 0; i < 2; ++i) {
        DistrictName[i] = new QLabel(this);
        DistrictName[i]->setFrameShape(QFrame::Panel);
        DistrictName[i]->setFrameShadow(QFrame::Sunken);
        // Each name label sits on the same top as its district field, to the right of it.
        placeTwips(DistrictName[i], 2700, tops[i], 3300, 330);
    }

    Decide = new QPushButton(u"決 定"_qs, this);
    placeTwips(Decide, 4500, 2880, 1500, 450);
    connect(Decide, &QPushButton::clicked, this, &Jyunro_frm::decide);
}

void Jyunro_frm::init(const QString &kind, int customerClass)
{
    pKind = kind;
    pCustomerClass = customerClass;
    ReceiveFlg = false;
    // Clearing the results means a dialog shown again and closed with Esc leaves no values from an
    // earlier run.
    ReceiveValue1.clear();
    ReceiveValue2.clear();
    ReceiveValue3.clear();
    ReceiveValue4.clear();
    for (QLineEdit *box : ebox)
        box->clear();
    for (QLabel *name : DistrictName)
        name->clear();
    ebox[0]->setFocus();
}

bool Jyunro_frm::showDistrictName(int index)
{
    // Looks up the typed code among the "Cku" codes; TypedCode turns the box text into the code
    // the lookup expects.
    const QString name =
        CodeLookups::CodeName(m_services.db(), u"Cku"_qs, TypedCode(ebox[index]->text()));
    if (name == CodeLookups::NoMatch) {
        DistrictName[index]->clear();
        return false;
    }
    DistrictName[index]->setText(name);
    return true;
}

void Jyunro_frm::forward(int index)
{
    switch (index) {
    case 0:
        // A typed 0 in the first district means every district: the last district and its name are
        // emptied and the cursor goes straight to the first route number. An empty field does not
        // take this branch.
        if (!ebox[0]->text().trimmed().isEmpty() && NumVal(ebox[0]->text()) == 0) {
            DistrictName[0]->setText(AllDistricts);
            ebox[1]->clear();
            DistrictName[1]->clear();
            SelectAllText(ebox[2]);
            return;
        }
        // Any other first-district value gets the same name lookup as the last district.
        [[fallthrough]];
    case 1:
        // A known code moves the cursor to the next field, which is field 2 after the last
        // district. An unknown code keeps the cursor and selects the text for retyping.
        if (showDistrictName(index))
            SelectAllText(ebox[index + 1]);
        else
            SelectAllText(ebox[index]);
        return;
    case 2:
    case 3:
        // Route numbers must be above 0. Values such as 0 or -3 keep the cursor in the field with
        // its text selected.
        if (NumVal(ebox[index]->text()) <= 0) {
            SelectAllText(ebox[index]);
            return;
        }
        if (index == 2)
            SelectAllText(ebox[3]);
        else
            Decide->setFocus();
        return;
    default:
        return;
    }
}

void Jyunro_frm::back(int index)
{
    // Field 0 has no field before it, so Up does nothing there.
    if (index > 0)
        SelectAllText(ebox[index - 1]);
}

void Jyunro_frm::lookupDistrict(int index)
{
    // Uses the stored kind and customer class. When a code is chosen, forward runs as if Return
    // had been pressed, so the name appears and the cursor moves; a cancelled lookup only gives
    // the focus back.
    if (const std::optional<QString> code = m_services.lookup(u"Cku"_qs, pKind, TrimStr(pCustomerClass))) {
        ebox[index]->setText(*code);
        forward(index);
    } else {
        ebox[index]->setFocus();
    }
}

void Jyunro_frm::decide()
{
    // The run needs a first number and a step above 0; the keys keep the cursor on either
    // while it is 0 or less, and a click on the button must not get past that either.
    for (int i : {2, 3}) {
        if (NumVal(ebox[i]->text()) <= 0) {
            ShowAlert(u"1以上の数値を入力してください。"_qs, m_services.context().settings, this);
            SelectAllText(ebox[i]);
            return;
        }
    }
    // The districts go through TypedCode and the route numbers through NumToLong; each result is
    // trimmed to text.
    ReceiveValue1 = TrimStr(TypedCode(ebox[0]->text()));
    ReceiveValue2 = TrimStr(TypedCode(ebox[1]->text()));
    ReceiveValue3 = TrimStr(NumToLong(ebox[2]->text()));
    ReceiveValue4 = TrimStr(NumToLong(ebox[3]->text()));
    ReceiveFlg = true;
    accept();
}

bool Jyunro_frm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    for (int i = 0; i < 4; ++i) {
        if (watched != ebox[i])
            continue;
        const auto *key = static_cast<QKeyEvent *>(event);
        // OperatorKey folds key and modifiers into one code, which is how Tab and Shift+Tab reach
        // the Down and Up cases.
        int code = OperatorKey(key->key(), key->modifiers());
        switch (code) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            forward(i);
            return true;
        case Qt::Key_Up:
            back(i);
            return true;
        case Qt::Key_F6:
            // F6 is swallowed in the route-number fields as well, where it does nothing.
            if (i < 2)
                lookupDistrict(i);
            return true;
        default:
            // Returning false lets the box receive every other key, so ordinary typing still
            // works.
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}
