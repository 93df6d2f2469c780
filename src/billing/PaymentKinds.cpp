/*
 * Keeps a single static table of the six payment kinds, built once on first call. It maps any kind
 * number onto that table: an out-of-range kind is booked as cash but gets an empty caption.
 */
#include "billing/PaymentKinds.h"

const std::array<PaymentKind, 6> &PaymentKinds()
{
    static const std::array<PaymentKind, 6> kinds = {{
        {1, u"現金", u"Genkin", &LedgerAmounts::Genkin},
        {2, u"小切手", u"Kogite", &LedgerAmounts::Kogite},
        {3, u"振込", u"Furikomi", &LedgerAmounts::Furikomi},
        {4, u"手形", u"Tegata", &LedgerAmounts::Tegata},
        {5, u"相殺", u"Sousai", &LedgerAmounts::Sousai},
        {6, u"調整", u"Chousei", &LedgerAmounts::Chousei},
    }};
    return kinds;
}

const PaymentKind &BookedPaymentKind(int kind)
{
    const auto &kinds = PaymentKinds();
    return kind >= 1 && kind <= 6 ? kinds[static_cast<size_t>(kind - 1)] : kinds[0];
}

QString PaymentKindCaption(int kind)
{
    return kind >= 1 && kind <= 6 ? QString::fromUtf16(BookedPaymentKind(kind).caption) : QString();
}

LedgerAmounts ReceiptOf(int kind, Currency amount)
{
    LedgerAmounts receipt;
    ClearLedgerAmounts(receipt);
    // Clears every amount first, then sets only the kind's receipt field through its member
    // pointer. For example, kind 3 fills Furikomi and kind 0 fills Genkin.
    receipt.*(BookedPaymentKind(kind).receipt) = amount;
    return receipt;
}
