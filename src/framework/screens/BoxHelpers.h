#pragma once

class QComboBox;
class QLineEdit;

// Helpers for text boxes and combo boxes.
//
// A text box's width limit counts CP932 bytes (a full-width character takes two), which
// QLineEdit::maxLength cannot express: it counts characters. The byte limit is kept in the
// box's dynamic property "maxBytes" (SetMaxBytes); QLineEdit::maxLength is set to the same
// number only as an upper bound on characters while typing. A box without the property (or
// with 0) has no limit.

// Gives the box the focus and selects its whole text.
void SelectAllText(QLineEdit *box);

// Sets and reads the box's width in CP932 bytes.
void SetMaxBytes(QLineEdit *box, int maxBytes);
int MaxBytes(const QLineEdit *box);

// Cuts the box's text to its width in bytes, between characters (nothing happens when it
// fits or the box has no width).
void CutToMaxLength(QLineEdit *box);

// When the target box holds no text (only blanks count as none), it receives the source
// box's text cut to the target's width in bytes.
void CopyTextIfEmpty(QLineEdit *source, QLineEdit *target);

// The item data of the selected entry as a 32-bit integer; 0 when no entry is selected.
int ComboItemData(const QComboBox *box);

// Selects the first entry whose item data equals the value; selects nothing when none does.
void SelectComboByData(QComboBox *box, int value);
