/*
 * Keeps a CP932 byte width on a QLineEdit as a dynamic property and cuts the box's text to it with
 * CutToMaxLength from ShiftJis. Also reads and selects combo-box entries by their integer item
 * data.
 */
#include "framework/screens/BoxHelpers.h"

#include "framework/ShiftJis.h"
#include "framework/TypedNumbers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

void SelectAllText(QLineEdit *box)
{
    box->setFocus();
    box->selectAll();
}

void SetMaxBytes(QLineEdit *box, int maxBytes)
{
    box->setProperty("maxBytes", maxBytes);
    // maxLength counts characters, and a character takes at least one byte, so the byte width is
    // also an upper bound on characters; a width of 0 or less gives 32767, the QLineEdit default.
    box->setMaxLength(maxBytes > 0 ? maxBytes : 32767);
}

int MaxBytes(const QLineEdit *box)
{
    return box->property("maxBytes").toInt();
}

void CutToMaxLength(QLineEdit *box)
{
    const int limit = MaxBytes(box);
    // The text is set only when it is too wide, so a text that fits is left untouched.
    if (limit <= 0 || ShiftJisLength(box->text()) <= limit)
        return;
    box->setText(CutToMaxLength(box->text(), limit));
}

void CopyTextIfEmpty(QLineEdit *source, QLineEdit *target)
{
    if (HasText(target->text()))
        return;
    const int limit = MaxBytes(target);
    const QString text = source->text();
    target->setText(limit > 0 ? CutToMaxLength(text, limit) : text);
}

int ComboItemData(const QComboBox *box)
{
    // Index -1 means no entry is selected.
    if (box->currentIndex() < 0)
        return 0;
    return box->currentData().toInt();
}

void SelectComboByData(QComboBox *box, int value)
{
    for (int i = 0; i < box->count(); ++i) {
        bool ok = false;
        // Reading with ok means an entry without data is never matched, not even against 0.
        const long long data = box->itemData(i).toLongLong(&ok);
        if (ok && data == value) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->setCurrentIndex(-1);
}
