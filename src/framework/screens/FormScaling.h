#pragma once

class QLabel;
class QString;
class QWidget;
struct OperatingSettings;

// The windows are designed in twips, as the office's forms always were: 1440 twips to the
// inch, so 15 twips make one pixel at 96 dpi. Every screen places its controls with
// placeTwips; ScaleForm then enlarges the whole window by the screen scale of the settings.

constexpr int TwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel (3495 -> 233).
int twipsToPx(int twips);

// Places a control (or sizes a window) at a design position in twips. The twips are kept on
// the widget (property "twipsRect"), so scaling works from the design values and does not
// add up pixel rounding.
void placeTwips(QWidget *widget, int left, int top, int width, int height);

// Scales a window and its controls once, then centres it (CenterForm):
//  - a scale of 0 counts as 1; a minimised window is restored;
//  - a window whose title already begins with a blank was scaled before and is left as it
//    is; otherwise the title gains one leading blank (the mark);
//  - every control's position and size are multiplied by the scale, except that a combo box
//    keeps its height and has its font multiplied instead; text boxes, labels and buttons
//    have their font size multiplied too; line frames (QFrame HLine/VLine) are scaled like
//    any other control;
//  - the window's own size is multiplied by the scale.
// Controls are the widgets of the window and of its plain containers (group boxes, frames,
// bare QWidget panels); the inner parts of compound widgets (a combo box's edit, a grid's
// scroll bars) follow their owner. A control placed by a layout keeps what the layout gives
// it; only its font is scaled.
// Last, a one-line caption of a button or label that is wider than its control gets a
// smaller font (down to two thirds of its size), so that no caption loses its end.
void ScaleForm(QWidget *window, double scale);
void ScaleForm(QWidget *window, const OperatingSettings &settings);

// A one-line caption of a button or label that is wider than its control gets a smaller font,
// in steps of a quarter point down to two thirds of its size, so that it does not lose its
// end. ScaleForm does it for every caption; a screen that sets a caption later calls it too.
void FitCaption(QWidget *control);
// Sets a label's text and fits it (FitCaption), starting from the label's own font each time,
// so that a short text after a long one is shown at the full size again.
void SetFittedText(QLabel *label, const QString &text);

// Puts the window in the middle of its screen (inside the available area) and takes every
// command button, check box and scroll bar out of the Tab order. Buttons and check boxes
// keep Qt::ClickFocus, so a mouse click still works; scroll bars take no focus at all, so a
// click on one leaves the keys with the field.
void CenterForm(QWidget *window);

// Places the window beside the anchor window: to its right at the same height, or to its
// left when there is no room on the right, and always inside the available screen area.
void PlaceBeside(QWidget *window, const QWidget *anchor);
