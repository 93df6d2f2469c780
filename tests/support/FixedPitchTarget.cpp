/*
 * Replaces font measurement with character counts, so layout positions can be worked out by hand.
 */
#include "support/FixedPitchTarget.h"

int FixedPitchTarget::textWidth(const QString &text) const
{
    int width = 0;
    // For example "A漢" measures 100 + 200 = 300.
    for (QChar c : text)
        width += c.unicode() < 0x100 ? 100 : 200;
    return width;
}

int FixedPitchTarget::textHeight(const QString &) const
{
    return 200;
}
