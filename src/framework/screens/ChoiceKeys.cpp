#include "framework/screens/ChoiceKeys.h"

#include "framework/screens/ComboFill.h"
#include "framework/TypedNumbers.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QVariant>

#include <algorithm>

namespace {

const char *const TypedProperty = "choiceDigits";

void setTyped(QComboBox *box, const QString &digits)
{
    box->setProperty(TypedProperty, digits);
}

// A digit of the main keyboard or of the keypad; -1 for any other key (or a digit held with
// Ctrl or Alt, which are the window's shortcuts).
int digitOf(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return -1;
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
        return key->key() - Qt::Key_0;
    return -1;
}

void step(QComboBox *box, int by)
{
    if (box->count() == 0)
        return;
    // From no entry, → takes the first and ← the last.
    const int from = box->currentIndex() < 0 ? (by > 0 ? -1 : box->count()) : box->currentIndex();
    box->setCurrentIndex(std::clamp(from + by, 0, box->count() - 1));
}

// Watches one box: installed last, it sees the keys before the screen's own handler.
class ChoiceKeyFilter : public QObject
{
public:
    explicit ChoiceKeyFilter(QComboBox *box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box)
            return false;
        if (event->type() == QEvent::FocusIn) {
            setTyped(m_box, QString());
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (const int digit = digitOf(key); digit >= 0) {
            setTyped(m_box, ChoiceKeys::typed(m_box) + QChar(u'0' + digit));
            return true;
        }
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (!plain)
                return false;
            setTyped(m_box, QString());
            step(m_box, key->key() == Qt::Key_Left ? -1 : 1);
            return true;
        case Qt::Key_Backspace:
            if (ChoiceKeys::typed(m_box).isEmpty())
                return false;
            setTyped(m_box, ChoiceKeys::typed(m_box).chopped(1));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // The number typed is taken; the key goes on to the screen, which walks on.
            if (plain && !ChoiceKeys::typed(m_box).isEmpty()) {
                ChoiceKeys::selectNumber(m_box, TypedCode(ChoiceKeys::typed(m_box)));
                setTyped(m_box, QString());
            }
            return false;
        default:
            return false;
        }
    }

private:
    QComboBox *m_box;
};

} // namespace

namespace ChoiceKeys {

QString guide()
{
    return u"番号＋リターンで選択、←→で切替、スペースで一覧。"_qs;
}

void attach(QComboBox *box)
{
    box->installEventFilter(new ChoiceKeyFilter(box));
}

QString typed(const QComboBox *box)
{
    return box->property(TypedProperty).toString();
}

void selectNumber(QComboBox *box, long long number)
{
    for (int i = 0; i < box->count(); ++i) {
        // A fixed list numbers its entries; a list from the store is numbered by its codes.
        const QVariant numbered = box->itemData(i, ChoiceNumberRole);
        bool ok = false;
        const long long n = numbered.isValid() ? numbered.toLongLong(&ok) : box->itemData(i).toLongLong(&ok);
        if (ok && n == number) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->setCurrentIndex(-1);
}

} // namespace ChoiceKeys
