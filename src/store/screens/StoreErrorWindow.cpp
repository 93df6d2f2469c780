/*
 * Shows a store failure in a modal critical box built from StoreErrorTitle and StoreErrorText,
 * after lifting one override cursor.
 */
#include "store/screens/StoreErrorWindow.h"

#include "store/StoreError.h"
#include "store/YearStore.h"

#include <QApplication>
#include <QMessageBox>

void ShowStoreError(const StoreError &error, QWidget *parent)
{
    QApplication::restoreOverrideCursor();
    QMessageBox box(QMessageBox::Critical, StoreErrorTitle(), StoreErrorText(error), QMessageBox::Ok, parent);
    box.exec();
}
