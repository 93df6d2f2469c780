#pragma once

#include "print/RecordingTarget.h"

// A recording target with round measurements, so layout arithmetic can be checked by hand:
// every character below U+0100 is 100 twips wide, every other one 200; every text is 200
// twips high, whatever the font.
class FixedPitchTarget : public RecordingTarget
{
public:
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
};
