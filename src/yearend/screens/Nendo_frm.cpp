/*
 * Builds the target year dialog and switches the program's target year. The list is filled from
 * the years that have a store under the data folder, and each item carries its year as data. "設定"
 * runs TakeYear and "キャンセル" rejects the dialog. TakeYear calls beforeChange, changes the year
 * inside a LongRun, then calls changed and accepts, so the owner's two callbacks bracket the
 * change.
 */
#include "yearend/screens/Nendo_frm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LongRun.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"
#include "yearend/TargetYear.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

Nendo_frm::Nendo_frm(ScreenServices &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"Nendo_frm"_qs);
    setWindowTitle(u"対象年度"_qs);
    placeTwips(this, 0, 0, 4800, 2880);
    setFixedSize(size());

    placeLabel(this, u"対象の年度を変更します。"_qs, 360, 240, 4080);
    placeLabel(this, u"年度"_qs, 600, 855, 700, Qt::AlignRight | Qt::AlignVCenter);
    cbox = new QComboBox(this);
    cbox->setObjectName(u"cbox"_qs);
    placeTwips(cbox, 1440, 840, 1500, 330);
    for (int year : YearsWithStore(services.context().dataDir))
        cbox->addItem(QString::number(year), year);
    // With no store year the index stays -1, which makes TakeYear reject the dialog instead of
    // changing anything.
    cbox->setCurrentIndex(cbox->count() > 0 ? 0 : -1);
    cbox->installEventFilter(this);

    const QString captions[2] = {u"設定"_qs, u"キャンセル"_qs};
    for (int i = 0; i < 2; ++i) {
        Command[i] = new QPushButton(captions[i], this);
        Command[i]->setObjectName(u"Command%1"_qs.arg(i));
        placeTwips(Command[i], 600 + i * 1920, 1440, 1560, 450);
    }
    connect(Command[0], &QPushButton::clicked, this, &Nendo_frm::TakeYear);
    connect(Command[1], &QPushButton::clicked, this, &QDialog::reject);
    placeLabel(this, u"一時的に年度を変更します。"_qs, 360, 2190, 4080);

    cbox->setFocus();
}

void Nendo_frm::TakeYear()
{
    if (cbox->currentIndex() < 0) {
        reject();
        return;
    }
    Context &ctx = m_services.context();
    // The item data holds the year as the int added with it, so the shown text is never parsed
    // back.
    const int year = cbox->currentData().toInt();
    if (beforeChange)
        beforeChange();
    try {
        LongRun run;
        ChangeTargetYear(ctx, year);
    } catch (const StoreError &e) {
        // A failed change is only reported here; changed still runs and the dialog still accepts
        // afterwards, with the year left as it was.
        ShowAlert(u"%1年度のデータを開けません。年度は変わりません。\n"_qs.arg(year) + e.description(), ctx.settings,
                  this);
    }
    if (changed)
        changed();
    accept();
}

bool Nendo_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return or Enter in the list only moves the focus to "設定"; the year is taken only when
        // that button is pressed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command[0]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
