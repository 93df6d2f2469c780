#pragma once

#include "print/RecordingTarget.h"

#include <QString>

// Reading recorded pages back by position.

// The text item drawn exactly at (x, y) on the page, or nullptr.
const RecordedItem *TextItemAt(const RecordedPage &page, int x, int y);

// The text drawn exactly at (x, y), or "<none>" when nothing is (so a failure shows the gap).
QString TextAt(const RecordedPage &page, int x, int y);
