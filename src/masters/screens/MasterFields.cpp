/*
 * Shared helpers for the master entry screens: refusing a field's entry with an alert and its text
 * selected, checking a bank field and keeping its checked value, collecting a typed bank account
 * from an entry form's boxes, and placing a bold title label.
 */
#include "masters/screens/MasterFields.h"

#include "framework/screens/BoxHelpers.h"
#include "framework/screens/EntryForm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"

#include <QLabel>
#include <QLineEdit>

bool RefuseField(QLineEdit *field, const QString &problem, const OperatingSettings &settings, QWidget *window)
{
    // An empty problem means the entry stands: no alert, the selection is left alone, and the
    // caller goes on.
    if (problem.isEmpty())
        return false;
    ShowAlert(problem, settings, window);
    SelectAllText(field);
    return true;
}

QLabel *AddTitleLabel(QWidget *window, const QString &title, int left, int top, int width)
{
    auto *label = new QLabel(title, window);
    QFont font(u"ＭＳ ゴシック"_qs);
    font.setPointSizeF(15);
    font.setBold(true);
    label->setFont(font);
    // The height is fixed at 450 twips for every title; only position and width come from the
    // caller.
    placeTwips(label, left, top, width, 450);
    return label;
}

bool RefuseBankField(QLineEdit *field, BankField kind, const OperatingSettings &settings, QWidget *window)
{
    const BankFieldCheck check = CheckBankField(kind, field->text());
    if (RefuseField(field, check.message, settings, window))
        return true;
    // Only reached when the check gave no message, so the field shows the checked value in place
    // of what was typed.
    field->setText(check.value);
    return false;
}

BankAccount TypedBankAccount(const EntryForm &form, int firstBox, int kindList, int numberBox)
{
    BankAccount a;
    // The four bank and branch boxes must have consecutive ebox indices: for firstBox 10 they are
    // 10, 11, 12 and 13.
    a.bank = form.ebox(firstBox)->text();
    a.bankName = form.ebox(firstBox + 1)->text();
    a.branch = form.ebox(firstBox + 2)->text();
    a.branchName = form.ebox(firstBox + 3)->text();
    a.kind = ComboItemData(form.cbox(kindList));
    a.number = form.ebox(numberBox)->text();
    return a;
}
